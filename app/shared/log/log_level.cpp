/*
 * Converts log levels to and from their stored names and indexes through one table.
 */
#include "shared/log/log_level.h"

#include <array>

namespace {
// Indexed by the enum value, so the order must match LogLevel: warning is 3 and finds "warning".
constexpr std::array<const char*, 6> kNames{"trace", "debug", "info", "warning", "error", "fatal"};
}

QString logLevelName(LogLevel level) {
    return QString::fromLatin1(kNames[static_cast<size_t>(level)]);
}

std::optional<LogLevel> logLevelFromName(const QString& name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == QLatin1String(kNames[i])) {
            return static_cast<LogLevel>(i);
        }
    }
    return std::nullopt;
}

std::optional<LogLevel> logLevelFromIndex(int index) {
    // Checked before the cast, since logLevelName() indexes the table unchecked.
    if (index < 0 || index >= static_cast<int>(kNames.size())) {
        return std::nullopt;
    }
    return static_cast<LogLevel>(index);
}
