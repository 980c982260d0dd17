// Lets GoogleTest print Qt text in failure messages (EXPECT_EQ on QString, << a QString), and the
// values of the program's own that tests compare most by their names.
#pragma once

#include "shared/models/download_status.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

// Found by argument-dependent lookup, so it lives in the enumeration's namespace.
namespace DownloadStatusEnum {
inline void PrintTo(DownloadStatus status, std::ostream* out) {
    *out << downloadStatusName(status).toStdString();
}
}  // namespace DownloadStatusEnum
