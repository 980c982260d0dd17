// Lets GoogleTest print Qt text in failure messages (EXPECT_EQ on QString, << a QString), and the
// values of the program's own that tests compare most by their names.
#pragma once

#include "shared/models/download_status.h"

#include <QMetaEnum>
#include <QString>

#include <ostream>
#include <type_traits>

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

// Every enumeration the meta-object system knows (Q_ENUM) prints by its key. Found by
// argument-dependent lookup for enumerations declared in a class of the global namespace.
// The parameter is taken as GoogleTest's own fallback takes it, so that this, more constrained,
// is chosen over it.
template <typename Enum>
requires(std::is_enum_v<Enum>&& bool(QtPrivate::IsQEnumHelper<Enum>::Value)) void PrintTo(const Enum& value,
                                                                                          std::ostream* out) {
    const char* key = QMetaEnum::fromType<Enum>().valueToKey(int(value));
    if (key) {
        *out << key;
    } else {
        *out << "value " << int(value);
    }
}
