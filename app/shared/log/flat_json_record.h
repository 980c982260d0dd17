#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The fields of one log line in the form the logger writes it: a single JSON object whose values
// are all strings or null. Reading it straight from the UTF-16 text spares the general JSON
// parser's conversion to UTF-8 and its tree of values, the bulk of the time to open a long log.
struct FlatJsonRecord {
    std::optional<QString> timestamp;
    std::optional<QString> level;
    std::optional<QString> message;
    std::optional<QString> error;
    std::optional<QString> stackTrace;

    // The record of `text` (no white space around it), or none when the text is anything but a
    // plain object of string and null values: other JSON, invalid JSON or no JSON at all. The
    // caller gives such text to the general parser, so that every line reads as it always did.
    static std::optional<FlatJsonRecord> scan(QStringView text);
};
