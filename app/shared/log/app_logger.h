#pragma once

#include "shared/log/app_log_entry.h"
#include "shared/log/log_level.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

// The process-wide application log: JSON lines in "logs/app_log.txt" under the application data
// folder, filtered by a minimum level, sanitised, rotated past 2 MiB. Static members only.
// Writing never blocks for long and never fails outward; records are written in call order.
class AppLogger {
public:
    AppLogger() = delete;

    static constexpr qint64 maxLogBytes = 2097152;

    // Opens the log file (rotating one that has reached the limit) and writes the session record
    // "Application started". Never fails outward: a failure is printed on the debug console.
    static QCoro::Task<> initialize();

    static void trace(const QString& message);
    static void debug(const QString& message, const QString& error = {}, const QString& stackTrace = {});
    static void info(const QString& message, const QString& error = {});
    static void warning(const QString& message, const QString& error = {}, const QString& stackTrace = {});
    static void error(const QString& message, const QString& error = {}, const QString& stackTrace = {});
    // The text form of an exception, for the error argument of the writers above and for error
    // texts shown to the user, credentials masked (LogSanitizer::text): a failure of yt-dlp or
    // of a proxy can quote them.
    static QString describe(const std::exception& exception);
    static QString describe(const std::exception_ptr& exception);

    // One line printed by an outside program, at the level the line names, else `defaultLevel`.
    static void toolOutput(const QString& source, const QString& line, LogLevel defaultLevel);
    static LogLevel levelForToolOutput(const QString& line, LogLevel defaultLevel);

    static bool shouldLog(LogLevel level);
    static LogLevel currentLevel();
    static void setCurrentLevel(LogLevel level);

    static QCoro::Task<QString> getLogContent();
    static QCoro::Task<QList<AppLogEntry>> getLogEntries();
    static QCoro::Task<std::optional<QString>> getLogFilePath();
    // Empties the current file and writes the session record "Logs cleared".
    static QCoro::Task<> clear();

    // Writes everything handed over so far and lets go of the file: records are dropped until
    // the next `initialize`. Used before the application's files are removed, and by tests.
    static void close();
    // Returns once every record handed over so far is on disk.
    static void flush();

private:
    static void write(LogLevel level, const QString& message, const QString& error, const QString& stackTrace);
    static void append(const AppLogEntry& entry);
    static AppLogEntry sessionRecord(const QString& message);
};
