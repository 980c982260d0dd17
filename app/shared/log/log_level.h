#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <optional>

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `LogLevel.LogLevel.warning` instead of bare numbers.
namespace LogLevelEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(LogLevel)

// The scale of log levels, in this order; the preference "log_level" stores the index.
enum class LogLevel { trace = 0, debug = 1, info = 2, warning = 3, error = 4, fatal = 5 };
Q_ENUM_NS(LogLevel)

}  // namespace LogLevelEnum

using LogLevel = LogLevelEnum::LogLevel;

// The lower-case word the log file stores for a level.
QString logLevelName(LogLevel level);

// The level whose name is exactly `name` (lower case), or none.
std::optional<LogLevel> logLevelFromName(const QString& name);

// The level stored under an index, or none when the index is out of range.
std::optional<LogLevel> logLevelFromIndex(int index);
