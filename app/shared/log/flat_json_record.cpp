/*
 * Reads one flat JSON object whose values are strings or null directly from a text view, without
 * building a JSON tree. scan moves a FlatScanner forward from the opening brace to the end of the
 * text, and fieldFor chooses where each value goes. Whatever lies outside this subset ends the
 * scan with nullopt and discards the fields read so far. That result means "ask the general
 * parser", not "invalid", so the scanner may decline freely but must not accept a text and read it
 * differently.
 */
#include "shared/log/flat_json_record.h"

namespace {

// Just the four characters JSON allows between tokens. QChar::isSpace would also accept others,
// such as the no-break space.
bool isJsonSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// A forward-only cursor over the text. `_at` stays between 0 and the text's size, which takeWord
// needs for its slice; each step forward must therefore be preceded by a check that enough
// characters remain.
class FlatScanner {
public:
    explicit FlatScanner(QStringView text) : _text(text) {}

    bool atEnd() const { return _at >= _text.size(); }
    QChar peek() const { return atEnd() ? QChar() : _text[_at]; }
    bool take(QChar c) {
        // At the end peek returns a null character, so the atEnd test keeps a request for that
        // character from succeeding there.
        if (peek() != c || atEnd()) {
            return false;
        }
        ++_at;
        return true;
    }
    void skipSpace() {
        while (!atEnd() && isJsonSpace(_text[_at])) {
            ++_at;
        }
    }
    // Compares a prefix only. "nullx" is accepted as "null" here, but scan then finds neither a
    // comma nor a closing brace and gives up.
    bool takeWord(QStringView word) {
        if (_text.sliced(_at).startsWith(word)) {
            _at += word.size();
            return true;
        }
        return false;
    }

    // A string after its opening quote, up to and past its closing quote. Text without escapes
    // is copied once; surrogate escapes and raw control characters are left to the general parser.
    std::optional<QString> string() {
        // Raw code units: the plain run is the hot loop of a long log.
        const char16_t* units = _text.utf16();
        const qsizetype size = _text.size();
        const qsizetype start = _at;
        while (_at < size && units[_at] != u'"' && units[_at] != u'\\' && units[_at] >= 0x20) {
            ++_at;
        }
        if (_at >= size || units[_at] < 0x20) {
            return std::nullopt;
        }
        // The run stopped at a quote or a backslash, which the loop below reads next. For `abc"`
        // its first pass returns "abc"; for `a\nb"` it starts from "a" and appends a line feed and
        // "b".
        QString value = _text.sliced(start, _at - start).toString();
        while (!atEnd()) {
            const QChar c = _text[_at++];
            if (c == u'"') {
                return value;
            }
            if (c.unicode() < 0x20) {
                return std::nullopt;
            }
            if (c != u'\\') {
                value.append(c);
                continue;
            }
            if (atEnd()) {
                return std::nullopt;
            }
            switch (_text[_at++].unicode()) {
            case u'"': value.append(u'"'); break;
            case u'\\': value.append(u'\\'); break;
            case u'/': value.append(u'/'); break;
            case u'b': value.append(u'\b'); break;
            case u'f': value.append(u'\f'); break;
            case u'n': value.append(u'\n'); break;
            case u'r': value.append(u'\r'); break;
            case u't': value.append(u'\t'); break;
            case u'u': {
                // All four digits must be present before any is read, as the loop below indexes
                // without a check of its own.
                if (_at + 4 > _text.size()) {
                    return std::nullopt;
                }
                int code = 0;
                for (int digit = 0; digit < 4; ++digit) {
                    const int nibble = hexValue(_text[_at++]);
                    if (nibble < 0) {
                        return std::nullopt;
                    }
                    // Builds the code from the highest digit: "0041" runs through 0, 0, 4 and 4 *
                    // 16 + 1 = 65, which is "A".
                    code = code * 16 + nibble;
                }
                if (QChar::isSurrogate(char32_t(code))) {
                    return std::nullopt;
                }
                value.append(QChar(char16_t(code)));
                break;
            }
            default: return std::nullopt;
            }
        }
        // The text ended before a closing quote.
        return std::nullopt;
    }

private:
    // Borrowed, not copied: the characters must outlive the scanner.
    QStringView _text;
    qsizetype _at = 0;
};

// The pointer leads into `record` and is valid only as long as that object. An unknown key gives
// nullptr; its value must still be well formed, but is then ignored.
std::optional<QString>* fieldFor(FlatJsonRecord& record, QStringView key) {
    if (key == u"timestamp") {
        return &record.timestamp;
    }
    if (key == u"level") {
        return &record.level;
    }
    if (key == u"message") {
        return &record.message;
    }
    if (key == u"error") {
        return &record.error;
    }
    if (key == u"stackTrace") {
        return &record.stackTrace;
    }
    return nullptr;
}

}  // namespace

std::optional<FlatJsonRecord> FlatJsonRecord::scan(QStringView text) {
    FlatScanner scanner(text);
    if (!scanner.take(u'{')) {
        return std::nullopt;
    }
    FlatJsonRecord record;
    scanner.skipSpace();
    if (!scanner.take(u'}')) {
        while (true) {
            scanner.skipSpace();
            // A quote is required after each comma too, so a trailing comma as in
            // `{"level":"info",}` is declined.
            if (!scanner.take(u'"')) {
                return std::nullopt;
            }
            const std::optional<QString> key = scanner.string();
            if (!key) {
                return std::nullopt;
            }
            scanner.skipSpace();
            if (!scanner.take(u':')) {
                return std::nullopt;
            }
            scanner.skipSpace();
            // A repeated key keeps its last value, as the general parser does.
            std::optional<QString> value;
            // With null, `value` stays empty and is still assigned below, so a later null clears
            // an earlier text for the same key.
            if (scanner.take(u'"')) {
                value = scanner.string();
                if (!value) {
                    return std::nullopt;
                }
            } else if (!scanner.takeWord(u"null")) {
                // Numbers, booleans, arrays and nested objects are declined, even under a key that
                // would be ignored.
                return std::nullopt;
            }
            if (std::optional<QString>* field = fieldFor(record, *key)) {
                *field = std::move(value);
            }
            scanner.skipSpace();
            if (scanner.take(u'}')) {
                break;
            }
            if (!scanner.take(u',')) {
                return std::nullopt;
            }
        }
    }
    scanner.skipSpace();
    // Only space may follow the closing brace; otherwise a line with two objects would pass as the
    // first one alone.
    if (!scanner.atEnd()) {
        return std::nullopt;
    }
    return record;
}
