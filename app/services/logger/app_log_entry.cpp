/*
 * Converts log entries to and from text. toLine writes one JSON object per line; parseContent
 * splits a whole log and hands each line to fromLine, which tries JSON first and then two
 * bracketed plain formats. A line that none of them recognizes is folded into the stack trace of
 * the entry before it. Entries are rebuilt rather than changed in place.
 */
#include "services/logger/app_log_entry.h"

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

QString AppLogEntry::formatTimestamp(const QDateTime& timestamp, int microseconds) {
    QString text = timestamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // The microseconds are the three digits after the milliseconds and need their leading zeros:
    // 123 ms and 7 µs give ".123007". The text carries no UTC offset, so parseTimestamp reads it
    // as local time.
    if (microseconds != 0) {
        text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
    }
    return text;
}

QByteArray AppLogEntry::toLine() const {
    // The ordered type writes keys in the order they are set, so each line begins with timestamp,
    // level and message.
    ordered_json object;
    object["timestamp"] = formatTimestamp(_timestamp, _microseconds).toStdString();
    // An entry without a level is written as "session", the very word that makes fromJsonLine mark
    // it as a session entry.
    object["level"] = _level ? logLevelName(*_level).toStdString() : std::string("session");
    object["message"] = _message.toStdString();
    // An empty error or stack trace is left out, so it reads back as absent rather than as an
    // empty string.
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

QDateTime parseTimestamp(const QString& text) {
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(text, Qt::ISODate);
    }
    // Unreadable text gives the start of 1970 in local time, so a damaged timestamp does not cost
    // the entry its message.
    return parsed.isValid() ? parsed.toLocalTime() : epochStart();
}

std::optional<QString> optionalText(const ordered_json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    // A value of another type is kept as its JSON text, so a message of 42 becomes "42" instead of
    // being lost.
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

std::optional<AppLogEntry> fromJsonLine(const QString& text) {
    const ordered_json object = BoundedJson::parseOrDiscarded<ordered_json>(text.toStdString());
    // Bare values such as 42 or "text" are valid JSON but no record; returning none lets fromLine
    // go on to the plain formats.
    if (object.is_discarded() || !object.is_object()) {
        return std::nullopt;
    }
    std::optional<QString> levelText = optionalText(object, "level");
    if (levelText) {
        // Lowered once for both uses below, the level lookup and the comparison with "session".
        levelText = levelText->toLower();
    }
    const std::optional<QString> timestampText = optionalText(object, "timestamp");
    const QDateTime timestamp = timestampText ? parseTimestamp(*timestampText) : epochStart();
    const std::optional<LogLevel> level = levelText ? logLevelFromName(*levelText) : std::nullopt;
    return AppLogEntry(timestamp, level, optionalText(object, "message").value_or(QString()),
                       optionalText(object, "error"), optionalText(object, "stackTrace"),
                       levelText == QStringLiteral("session"));
}

}  // namespace

std::optional<AppLogEntry> AppLogEntry::fromLine(const QString& line) {
    const QString text = line.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (auto entry = fromJsonLine(text)) {
        return entry;
    }
    // Matches lines such as "[2024-05-01T10:00:00] [INFO] Ready". The level names are spelled out,
    // so another word in the second brackets leaves the line unrecognized.
    static const QRegularExpression plainRecord(
        QStringLiteral(R"(^\[([^\]]+)\]\s+\[(TRACE|DEBUG|INFO|WARNING|ERROR|FATAL)\]\s*(.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = plainRecord.match(text); match.hasMatch()) {
        return AppLogEntry(parseTimestamp(match.captured(1)), logLevelFromName(match.captured(2).toLower()),
                           match.captured(3));
    }
    static const QRegularExpression plainSession(QStringLiteral(R"(^\[([^\]]+)\]\s+===\s*App Started.*===\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // The text between the equals signs is replaced by one fixed message, and the entry gets no
    // level but the session mark.
    if (const auto match = plainSession.match(text); match.hasMatch()) {
        return AppLogEntry(parseTimestamp(match.captured(1)), std::nullopt, QStringLiteral("Application started"),
                           std::nullopt, std::nullopt, true);
    }
    return std::nullopt;
}

QList<AppLogEntry> AppLogEntry::parseContent(const QString& content) {
    // "\r\n" must come first, or a Windows line break would count as two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QList<AppLogEntry> entries;
    for (const QString& line : content.split(lineBreak)) {
        if (auto entry = fromLine(line)) {
            entries.append(std::move(*entry));
            continue;
        }
        // Blank lines vanish even inside a stack trace, and lines ahead of the first recognized
        // entry have nothing to belong to.
        if (line.trimmed().isEmpty() || entries.isEmpty()) {
            continue;
        }
        AppLogEntry& last = entries.last();
        const QString previous = last.stackTrace().value_or(QString());
        // The untrimmed line is added, which keeps a trace's indentation: "  at a" followed by "
        // at b" becomes one text of two lines.
        const QString folded = previous.isEmpty() ? line : previous + QLatin1Char('\n') + line;
        // The constructor takes no microseconds, so they have to be carried over separately or
        // folding a line would drop them.
        last = AppLogEntry(last.timestamp(), last.level(), last.message(), last.error(), folded, last.isSession())
                   .withMicroseconds(last.microseconds());
    }
    return entries;
}
