#pragma once

#include <QString>

#include <array>
#include <string>
#include <string_view>

// The texts the library's search reads of one download (title, link, format label, quality,
// file type), as UTF-8 views into the record that holds them (DownloadItem::searchKey): good
// only while that record lives.
//
// A field is viewed as it is stored, its ASCII letters compared as lower case, so that a plain
// title or link needs no second copy; a field whose lower case differs beyond ASCII ("ÉTÉ") is
// viewed through the lower-cased copy its record keeps (needsLoweredCopy). Either way a
// keystroke compares bytes instead of folding the case of every field of every row again.
//
// Each field is tested on its own: a text never matches across two fields. UTF-8 keeps a
// substring of characters a substring of bytes, so the test is the same as on the lower-cased
// texts themselves.
class DownloadSearchKey {
public:
    DownloadSearchKey() = default;
    explicit DownloadSearchKey(const std::array<std::string_view, 5>& fields) : _fields(fields) {}

    // The search text as the keys compare it: trimmed, lower-cased, UTF-8.
    static std::string needleOf(const QString& searchText);

    // Whether lower-casing `utf8` (whole UTF-8) changes more than its ASCII letters; such a
    // field is searched through loweredUtf8 of it.
    static bool needsLoweredCopy(std::string_view utf8);
    // The text lower-cased (QString::toLower) as UTF-8.
    static std::string loweredUtf8(std::string_view utf8);

    // Whether a field holds `needle` (made by needleOf); an empty needle is held by every key.
    bool holds(std::string_view needle) const;

    // The title as the search sees it; see compareInUtf16Order.
    std::string_view title() const { return _fields[0]; }

    // Orders two titles as QString::compare orders the same texts lower-cased, in UTF-16, code
    // unit by code unit: ASCII letters as lower case, then the byte order but for the characters
    // U+E000 to U+FFFF, which come after those beyond U+FFFF (whose surrogate pairs start below
    // U+E000). Negative, zero or positive.
    static int compareInUtf16Order(std::string_view a, std::string_view b);

private:
    std::array<std::string_view, 5> _fields{};
};
