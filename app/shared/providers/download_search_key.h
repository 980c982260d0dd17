#pragma once

#include "shared/models/download_item.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>

// The texts the library's search reads of one download (title, link, format label, quality,
// file type), lower-cased once when the item is loaded or changed, so that a keystroke compares
// bytes instead of folding the case of every field of every row again.
//
// The fields are kept as UTF-8 back to back, each tested on its own: a text never matches
// across two fields. UTF-8 keeps a substring of characters a substring of bytes, so the test
// is the same as on the lower-cased texts themselves.
class DownloadSearchKey {
public:
    DownloadSearchKey() = default;
    explicit DownloadSearchKey(const DownloadItem& item);

    // The search text as the keys compare it: trimmed, lower-cased, UTF-8.
    static std::string needleOf(const QString& searchText);

    // Whether a field holds `needle` (made by needleOf); an empty needle is held by every key.
    bool holds(std::string_view needle) const;

private:
    std::string _text;
    std::array<quint32, 5> _ends{};  // where each field ends in _text
};
