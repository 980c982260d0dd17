#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The texts the library's search reads of one download (title, link, format label, quality,
// file type), lower-cased once when the record is made, so that a keystroke compares bytes
// instead of folding the case of every field of every row again. A DownloadItem carries its own
// (DownloadItem::searchKey), made where the record is made: a history read from the database
// gets its keys on the database's thread.
//
// The fields are kept as UTF-8 back to back, each tested on its own: a text never matches
// across two fields. UTF-8 keeps a substring of characters a substring of bytes, so the test
// is the same as on the lower-cased texts themselves.
//
// Copies share the text. The keys of a list read in one go take their texts from one Arena, so
// that they lie side by side in memory as the search walks them, keystroke after keystroke.
class DownloadSearchKey {
public:
    // Room for the texts of many keys, handed out from large blocks; a block lives as long as a
    // key that uses it.
    class Arena {
    public:
        std::shared_ptr<char> take(std::size_t size);

    private:
        std::shared_ptr<char[]> _block;
        std::size_t _used = 0;
        std::size_t _capacity = 0;
    };

    DownloadSearchKey() = default;
    // An absent field is an empty text. Without an arena the key has its text to itself.
    DownloadSearchKey(const QString& title, const QString& url, const QString& formatLabel, const QString& quality,
                      const QString& fileExtension, Arena* arena = nullptr);

    // The search text as the keys compare it: trimmed, lower-cased, UTF-8.
    static std::string needleOf(const QString& searchText);

    // Whether a field holds `needle` (made by needleOf); an empty needle is held by every key.
    bool holds(std::string_view needle) const;

    // The title lower-cased (QString::toLower), as UTF-8; see compareInUtf16Order.
    std::string_view title() const { return {_text.get(), _ends[0]}; }

    // Orders two UTF-8 texts as QString::compare orders the same texts in UTF-16, code unit by
    // code unit: the byte order but for the characters U+E000 to U+FFFF, which come after those
    // beyond U+FFFF (whose surrogate pairs start below U+E000). Negative, zero or positive.
    static int compareInUtf16Order(std::string_view a, std::string_view b);

private:
    std::shared_ptr<const char> _text;
    std::array<quint32, 5> _ends{};  // where each field ends in _text, the last where _text ends
};
