/*
 * Converts log records to lines of the log file and back. A line with a brace goes to the quick
 * flat scanner and, if that declines, to the general JSON parser; both routes end in entryOf and
 * so share the same defaults. A line with a bracket is matched against two plain-text patterns
 * instead. parseContent splits a whole text into lines, uses one LogTimestampReader for all of
 * them and folds what is no record into the entry before it. A bad or missing time stamp does not
 * reject a record: it gets the start of the epoch.
 */
#include "shared/log/app_log_entry.h"

#include "shared/log/flat_json_record.h"
#include "shared/log/log_timestamp_reader.h"
#include "shared/utils/bounded_json.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

AppLogEntry::AppLogEntry(QDateTime timestamp, std::optional<LogLevel> level, QString message,
                         std::optional<QString> error, std::optional<QString> stackTrace, bool isSession)
    : _timestamp(std::move(timestamp)),
      _level(level),
      _message(std::move(message)),
      _error(std::move(error)),
      _stackTrace(std::move(stackTrace)),
      _isSession(isSession) {}

AppLogEntry AppLogEntry::withMicroseconds(int microseconds) const {
    AppLogEntry copy = *this;
    copy._microseconds = microseconds;
    return copy;
}

// The microseconds are padded to three digits because they extend the fraction directly: 12.345 s
// with 7 µs becomes "12.345007", while an unpadded 7 would read as 12.3457. No zone offset is
// written, so parseTimestamp later takes the text as local time.
QString AppLogEntry::formatTimestamp(const QDateTime& timestamp, int microseconds) {
    QString text = timestamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microseconds != 0) {
        text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
    }
    return text;
}

// The compact dump escapes line breaks inside the texts, so even a long stack trace stays on one
// physical line, which parseContent relies on. The line end itself is left to the caller.
QByteArray AppLogEntry::toLine() const {
    ordered_json object;
    object["timestamp"] = formatTimestamp(_timestamp, _microseconds).toStdString();
    // The missing level alone selects "session" here; entryOf turns that word back into the
    // session flag.
    object["level"] = _level ? logLevelName(*_level).toStdString() : std::string("session");
    object["message"] = _message.toStdString();
    // Null and empty are written alike, by leaving the key out, so an empty error comes back as an
    // absent one.
    if (_error && !_error->isEmpty()) {
        object["error"] = _error->toStdString();
    }
    if (_stackTrace && !_stackTrace->isEmpty()) {
        object["stackTrace"] = _stackTrace->toStdString();
    }
    // Replace rather than throw on text that is not valid UTF-8: a log line must always be written.
    return QByteArray::fromStdString(object.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

QString AppLogEntry::searchableText() const {
    QStringList parts{_message};
    if (_error && !_error->isEmpty()) {
        parts << *_error;
    }
    if (_stackTrace && !_stackTrace->isEmpty()) {
        parts << *_stackTrace;
    }
    return parts.join(QLatin1Char('\n'));
}

namespace {

QDateTime epochStart() {
    return QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
}

// A text with "Z" or an offset is converted to local time; one without is already taken as local
// by Qt.
QDateTime parseTimestamp(const QString& text) {
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(text, Qt::ISODate);
    }
    return parsed.isValid() ? parsed.toLocalTime() : epochStart();
}

// A missing key and a JSON null both give nullopt. A value of another type is kept as its JSON
// text, so 42 becomes "42" rather than making the record unreadable.
std::optional<QString> optionalText(const ordered_json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

// Gives a record for whatever fields it receives: the line "{}" becomes an entry at the epoch with
// no level and an empty message.
std::optional<AppLogEntry> entryOf(const std::optional<QString>& timestampText, std::optional<QString> levelText,
                                   std::optional<QString> message, std::optional<QString> error,
                                   std::optional<QString> stackTrace, LogTimestampReader& timestamps) {
    // Lower case first, so that "WARNING" and "Session" are recognised as well.
    if (levelText) {
        levelText = levelText->toLower();
    }
    QDateTime timestamp;
    if (!timestampText) {
        timestamp = epochStart();
    } else if (std::optional<QDateTime> quick = timestamps.read(*timestampText)) {
        timestamp = std::move(*quick);
    } else {
        timestamp = parseTimestamp(*timestampText);
    }
    const std::optional<LogLevel> level = levelText ? logLevelFromName(*levelText) : std::nullopt;
    // An absent level compares unequal to the text, so a record without one is not taken for a
    // session record.
    const bool isSession = levelText == QStringLiteral("session");
    return AppLogEntry(std::move(timestamp), level, std::move(message).value_or(QString()), std::move(error),
                       std::move(stackTrace), isSession);
}

// Text that does not parse gives nullopt, and parseContent then treats the line as a continuation,
// not as an error.
std::optional<AppLogEntry> fromJsonLine(const QString& text, LogTimestampReader& timestamps) {
    const ordered_json object = BoundedJson::parseOrDiscarded<ordered_json>(text.toStdString());
    if (object.is_discarded() || !object.is_object()) {
        return std::nullopt;
    }
    return entryOf(optionalText(object, "timestamp"), optionalText(object, "level"), optionalText(object, "message"),
                   optionalText(object, "error"), optionalText(object, "stackTrace"), timestamps);
}

// One trimmed, non-empty line. Only a line that opens with a brace can be a JSON record and only
// one that opens with a bracket an older plain record, so the lines of a stack trace cost a
// glance each.
std::optional<AppLogEntry> readLine(QStringView text, LogTimestampReader& timestamps) {
    if (text.startsWith(u'{')) {
        // A declined scan does not mean bad JSON, only a form outside the scanner's subset, such
        // as a number as value or a surrogate pair written as escapes. That is why the general
        // parser gets the same text next.
        if (std::optional<FlatJsonRecord> record = FlatJsonRecord::scan(text)) {
            return entryOf(record->timestamp, std::move(record->level), std::move(record->message),
                           std::move(record->error), std::move(record->stackTrace), timestamps);
        }
        return fromJsonLine(text.toString(), timestamps);
    }
    if (!text.startsWith(u'[')) {
        return std::nullopt;
    }
    const QString line = text.toString();
    // Matches for example "[2024-05-01T10:00:00] [INFO] Ready": group 1 is the time, group 2 the
    // level and group 3 the message, which may be empty.
    static const QRegularExpression plainRecord(
        QStringLiteral(R"(^\[([^\]]+)\]\s+\[(TRACE|DEBUG|INFO|WARNING|ERROR|FATAL)\]\s*(.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = plainRecord.match(line); match.hasMatch()) {
        return AppLogEntry(parseTimestamp(match.captured(1)), logLevelFromName(match.captured(2).toLower()),
                           match.captured(3));
    }
    // The older start marker has no level; it is given the same message text that
    // AppLogger::initialize writes today, so both look alike to a reader.
    static const QRegularExpression plainSession(QStringLiteral(R"(^\[([^\]]+)\]\s+===\s*App Started.*===\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (const auto match = plainSession.match(line); match.hasMatch()) {
        return AppLogEntry(parseTimestamp(match.captured(1)), std::nullopt, QStringLiteral("Application started"),
                           std::nullopt, std::nullopt, true);
    }
    return std::nullopt;
}

}  // namespace

std::optional<AppLogEntry> AppLogEntry::fromLine(const QString& line) {
    const QStringView text = QStringView(line).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    LogTimestampReader timestamps;
    return readLine(text, timestamps);
}

QList<AppLogEntry> AppLogEntry::parseContent(QStringView content) {
    LogTimestampReader timestamps;
    QList<AppLogEntry> entries;
    qsizetype start = 0;
    // The pass with start == size sees an empty last line and skips it. Each pass moves start by
    // at least 1, up to size + 1, which ends the loop.
    while (start <= content.size()) {
        // Lines end with CR LF, CR or LF.
        const char16_t* units = content.utf16();
        qsizetype end = start;
        while (end < content.size() && units[end] != u'\n' && units[end] != u'\r') {
            ++end;
        }
        const QStringView line = content.sliced(start, end - start);
        // For "a\r\nb", end is 1 and start becomes 3, so the pair counts as one line end. The
        // bounds test comes first because it guards both index reads.
        start = end + ((end + 1 < content.size() && content[end] == u'\r' && content[end + 1] == u'\n') ? 2 : 1);

        // Trimming serves only to recognise a record; the untrimmed `line` is what joins a stack
        // trace, which keeps its indentation. Blank lines are dropped, also inside a trace.
        const QStringView text = line.trimmed();
        if (text.isEmpty()) {
            continue;
        }
        if (std::optional<AppLogEntry> entry = readLine(text, timestamps)) {
            entries.append(std::move(*entry));
            continue;
        }
        // With no record yet there is nothing to attach the line to, so text before the first
        // record is dropped.
        if (entries.isEmpty()) {
            continue;
        }
        // A line that is no record continues the stack trace of the record before it.
        std::optional<QString>& trace = entries.last()._stackTrace;
        if (!trace || trace->isEmpty()) {
            trace = line.toString();
        } else {
            trace->append(u'\n');
            trace->append(line);
        }
    }
    return entries;
}
