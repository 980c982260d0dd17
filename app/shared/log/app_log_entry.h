#pragma once

#include "shared/log/log_level.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One record of the application log: one JSON line in the file.
class AppLogEntry {
public:
    AppLogEntry(QDateTime timestamp, std::optional<LogLevel> level, QString message,
                std::optional<QString> error = std::nullopt, std::optional<QString> stackTrace = std::nullopt,
                bool isSession = false);

    const QDateTime& timestamp() const { return _timestamp; }
    // Sub-millisecond part of the time stamp (0 to 999), written only when not zero.
    int microseconds() const { return _microseconds; }
    std::optional<LogLevel> level() const { return _level; }
    const QString& message() const { return _message; }
    const std::optional<QString>& error() const { return _error; }
    const std::optional<QString>& stackTrace() const { return _stackTrace; }
    bool isSession() const { return _isSession; }

    // A copy carrying a finer time stamp than QDateTime holds.
    AppLogEntry withMicroseconds(int microseconds) const;

    // The line's JSON object, keys in file order (timestamp, level, message, error, stackTrace).
    QByteArray toLine() const;
    // The message, the error and the stack trace (the non-empty ones), one per line.
    QString searchableText() const;

    // One line of the file to a record: the JSON form or one of the two older plain-text forms.
    static std::optional<AppLogEntry> fromLine(const QString& line);
    // A whole file to records; lines that are no record fold into the record before them.
    static QList<AppLogEntry> parseContent(QStringView content);

    // The time stamp as the file writes it: ISO 8601, milliseconds, microseconds when not zero.
    static QString formatTimestamp(const QDateTime& timestamp, int microseconds);

private:
    QDateTime _timestamp;
    int _microseconds = 0;
    std::optional<LogLevel> _level;
    QString _message;
    std::optional<QString> _error;
    std::optional<QString> _stackTrace;
    bool _isSession = false;
};
