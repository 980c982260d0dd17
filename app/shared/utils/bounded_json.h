#pragma once

#include "shared/utils/app_errors.h"

#include <QByteArrayView>

// Parsing of JSON documents that come from files (stored or picked by the user) with a limit on
// their nesting. Copies and dumps of a parsed document recurse once per level, so a document a
// hundred thousand levels deep overflows the stack, and each level re-indented costs a line of
// its own. A document deeper than the limit is refused by a linear scan of its brackets before
// the parser sees it.
namespace BoundedJson {

inline constexpr int maxNesting = 64;

// True when no array or object in `text` lies more than `limit` levels deep. Brackets inside
// strings do not count; malformed text is left for the parser to refuse.
bool withinNesting(QByteArrayView text, int limit = maxNesting);

// The message a refused document is reported with.
QString tooDeepMessage();

// Parses `text` once the nesting is known to be within the limit. Throws FormatError for a
// document nested too deep and nlohmann's parse_error for one that is malformed.
template <typename Json>
Json parse(QByteArrayView text) {
    if (!withinNesting(text)) {
        throw FormatError(tooDeepMessage());
    }
    return Json::parse(text.begin(), text.end());
}

// As parse, without exceptions: a document nested too deep or malformed gives a discarded value.
template <typename Json>
Json parseOrDiscarded(QByteArrayView text) {
    if (!withinNesting(text)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace BoundedJson
