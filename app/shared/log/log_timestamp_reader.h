#pragma once

#include <QDateTime>
#include <QHash>
#include <QStringView>

#include <optional>

// Reads the local time stamps of the log ("2025-03-01T09:15:02.120", six digits when the
// microseconds are written) for a whole file at a time. Working out a local time asks the
// system's time zone data each time, which costs more than all the rest of a log line; the
// reader asks once per hour of the log and places the other times of that hour with the offset
// it learnt. An hour in which the offset changes is read the slow way, time by time.
//
// The times come back as the same instants and the same wall-clock times as a local reading
// gives, carrying the hour's offset from UTC.
class LogTimestampReader {
public:
    // The time of `text` in the form "yyyy-MM-ddTHH:mm:ss" with an optional fraction of a second
    // (rounded to the millisecond); none for any other text, which the caller reads itself.
    std::optional<QDateTime> read(QStringView text);

private:
    // Seconds ahead of UTC through the whole hour; none when the offset changes within it.
    std::optional<int> hourOffset(const QDate& date, int hour);

    QHash<qint64, std::optional<int>> _offsetByHour;
};
