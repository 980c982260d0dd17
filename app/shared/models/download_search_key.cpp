#include "shared/models/download_search_key.h"

#include <algorithm>

namespace {

bool isAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The code point at `at` (a half surrogate pair stands for the replacement character, as
// QString::toUtf8 writes it); moves `at` past a whole pair.
char32_t codePointAt(const QString& text, qsizetype& at) {
    const char16_t unit = text[at].unicode();
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(unit, text[++at].unicode());
    }
    return QChar::isSurrogate(unit) ? char32_t(QChar::ReplacementCharacter) : char32_t(unit);
}

std::size_t utf8Size(const QString& text) {
    std::size_t size = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char32_t code = codePointAt(text, at);
        size += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    }
    return size;
}

// Writes a text as UTF-8 with its ASCII letters lower-cased (the whole of lower-casing for plain
// ASCII: links, most titles, which then need no lower-cased copy); gives the end of what it wrote.
// `to` has room for utf8Size(text) bytes.
char* writeLoweredUtf8(char* to, const QString& text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char32_t code = codePointAt(text, at);
        if (code < 0x80) {
            *to++ = static_cast<char>(code - U'A' < 26u ? code + (U'a' - U'A') : code);
        } else if (code < 0x800) {
            *to++ = static_cast<char>(0xC0 | (code >> 6));
            *to++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *to++ = static_cast<char>(0xE0 | (code >> 12));
            *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *to++ = static_cast<char>(0xF0 | (code >> 18));
            *to++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return to;
}

// Lower-cased through a copy only beyond ASCII; gives the text's UTF-8 size.
std::size_t prepare(const QString& text, QString& out) {
    if (isAscii(text)) {
        out = text;
        return static_cast<std::size_t>(text.size());
    }
    out = text.toLower();
    return utf8Size(out);
}

}  // namespace

DownloadSearchKey::DownloadSearchKey(const QString& title, const QString& url, const QString& formatLabel,
                                     const QString& quality, const QString& fileExtension, Arena* arena) {
    // Sized exactly, as a key is made for every row of a long history.
    std::array<QString, 5> texts;
    const std::size_t size = prepare(title, texts[0]) + prepare(url, texts[1]) + prepare(formatLabel, texts[2]) +
                             prepare(quality, texts[3]) + prepare(fileExtension, texts[4]);
    if (size == 0) {
        return;
    }
    std::shared_ptr<char> room;
    if (arena) {
        room = arena->take(size);
    } else {
        const std::shared_ptr<char[]> own = std::make_shared<char[]>(size);
        room = std::shared_ptr<char>(own, own.get());
    }
    char* const begin = room.get();
    char* to = begin;
    for (std::size_t at = 0; at < texts.size(); ++at) {
        to = writeLoweredUtf8(to, texts[at]);
        _ends[at] = static_cast<quint32>(to - begin);
    }
    _text = std::move(room);
}

std::shared_ptr<char> DownloadSearchKey::Arena::take(std::size_t size) {
    // Blocks of this size hold the keys of some thousand downloads each.
    constexpr std::size_t kBlockSize = 256 * 1024;
    if (size > _capacity - _used) {
        _capacity = std::max(size, kBlockSize);
        _block = std::make_shared<char[]>(_capacity);
        _used = 0;
    }
    std::shared_ptr<char> room(_block, _block.get() + _used);
    _used += size;
    return room;
}

std::string DownloadSearchKey::needleOf(const QString& searchText) {
    QString text;
    std::string needle(prepare(searchText.trimmed(), text), '\0');
    writeLoweredUtf8(needle.data(), text);
    return needle;
}

bool DownloadSearchKey::holds(std::string_view needle) const {
    if (needle.empty()) {
        return true;
    }
    const std::string_view text(_text.get(), _ends.back());
    std::size_t begin = 0;
    for (const quint32 end : _ends) {
        if (end - begin >= needle.size() && text.substr(begin, end - begin).find(needle) != std::string_view::npos) {
            return true;
        }
        begin = end;
    }
    return false;
}

int DownloadSearchKey::compareInUtf16Order(std::string_view a, std::string_view b) {
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (inA == a.end() || inB == b.end()) {
        return (inA == a.end() ? 0 : 1) - (inB == b.end() ? 0 : 1);
    }
    // Both texts are whole UTF-8 up to here, so the two bytes stand at the same place of a
    // character: both continue the same lead byte, or both lead. Lead bytes 0xEE and 0xEF
    // (U+E000 to U+FFFF) rank above 0xF0 to 0xF4 (beyond U+FFFF), as in UTF-16.
    const auto rank = [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value == 0xEE || value == 0xEF ? value + 0x10 : int(value);
    };
    return rank(*inA) - rank(*inB);
}
