#include "shared/models/download_search_key.h"

#include <algorithm>

namespace {

// A byte with an ASCII capital turned into its small letter.
unsigned char folded(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return static_cast<unsigned>(value - 'A') < 26u ? static_cast<unsigned char>(value + ('a' - 'A')) : value;
}

bool isAscii(std::string_view utf8) {
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether `text`, its ASCII letters taken as small, holds `needle` (made by needleOf).
bool holdsFolded(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) {
        return false;
    }
    const char first = needle.front();
    const char capital = first >= 'a' && first <= 'z' ? static_cast<char>(first - ('a' - 'A')) : first;
    const std::size_t last = text.size() - needle.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (text[at] != first && text[at] != capital) {
            continue;
        }
        std::size_t matched = 1;
        while (matched < needle.size() && folded(text[at + matched]) == static_cast<unsigned char>(needle[matched])) {
            ++matched;
        }
        if (matched == needle.size()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string DownloadSearchKey::needleOf(const QString& searchText) {
    return searchText.trimmed().toLower().toStdString();
}

bool DownloadSearchKey::needsLoweredCopy(std::string_view utf8) {
    if (isAscii(utf8)) {
        return false;
    }
    const std::string lowered = loweredUtf8(utf8);
    return !std::equal(utf8.begin(), utf8.end(), lowered.begin(), lowered.end(),
                       [](char original, char small) { return folded(original) == static_cast<unsigned char>(small); });
}

std::string DownloadSearchKey::loweredUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toLower().toStdString();
}

bool DownloadSearchKey::holds(std::string_view needle) const {
    if (needle.empty()) {
        return true;
    }
    return std::any_of(_fields.begin(), _fields.end(),
                       [needle](std::string_view field) { return holdsFolded(field, needle); });
}

int DownloadSearchKey::compareInUtf16Order(std::string_view a, std::string_view b) {
    const auto [inA, inB] =
        std::mismatch(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return folded(x) == folded(y); });
    if (inA == a.end() || inB == b.end()) {
        return (inA == a.end() ? 0 : 1) - (inB == b.end() ? 0 : 1);
    }
    // Both texts are whole UTF-8 up to here, so the two bytes stand at the same place of a
    // character: both continue the same lead byte, or both lead. Lead bytes 0xEE and 0xEF
    // (U+E000 to U+FFFF) rank above 0xF0 to 0xF4 (beyond U+FFFF), as in UTF-16.
    const auto rank = [](char byte) {
        const unsigned char value = folded(byte);
        return value == 0xEE || value == 0xEF ? value + 0x10 : int(value);
    };
    return rank(*inA) - rank(*inB);
}
