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

// Every enumeration the meta-object system knows (Q_ENUM, Q_ENUM_NS) prints by its key. Found by
// argument-dependent lookup for enumerations declared in a class of the global namespace, and in
// the namespaces below.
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

// The application's enumerations that QML reads live in namespaces of their own (Q_ENUM_NS), where
// argument-dependent lookup looks for a printer: each of them takes the one above in.
namespace AppLocaleOptionEnum {
using ::PrintTo;
}
namespace AppMotionModeEnum {
using ::PrintTo;
}
namespace AppNotificationKindEnum {
using ::PrintTo;
}
namespace AppThemeColorEnum {
using ::PrintTo;
}
namespace AppThemeModeEnum {
using ::PrintTo;
}
namespace AppThemeVariantEnum {
using ::PrintTo;
}
namespace AppUpdateStageEnum {
using ::PrintTo;
}
namespace DeletePreferenceEnum {
using ::PrintTo;
}
namespace DownloadLibrary {
using ::PrintTo;
}
namespace DownloadSortByEnum {
using ::PrintTo;
}
namespace LogLevelEnum {
using ::PrintTo;
}
namespace WindowsCloseBehaviorEnum {
using ::PrintTo;
}
