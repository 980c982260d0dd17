#pragma once

#include "shared/utils/app_errors.h"

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <type_traits>

// Parsing of JSON documents that come from files (stored or picked by the user) with a limit on
// their nesting. Copies and dumps of a parsed document recurse once per level, so a document a
// hundred thousand levels deep overflows the stack, and each level re-indented costs a line of
// its own. A document deeper than the limit is refused by a linear scan of its brackets before
// the parser sees it.
//
// Ordered documents are built in one linear pass: nlohmann's own parser looks every key up in
// the object it fills, which for an ordered object is a walk over the keys before it, so an
// object of n keys cost n^2 comparisons (a 1 MB file of short keys took minutes).
namespace BoundedJson {

inline constexpr int maxNesting = 64;

// True when no array or object in `text` lies more than `limit` levels deep. Brackets inside
// strings do not count; malformed text is left for the parser to refuse.
bool withinNesting(QByteArrayView text, int limit = maxNesting);

// The message a refused document is reported with.
QString tooDeepMessage();

// An ordered document parsed in linear time. Repeated keys in one object behave as with
// nlohmann's parser: the key keeps its first place and takes its last value. Throws nlohmann's
// parse_error for malformed text; the nesting is the caller's to check.
nlohmann::ordered_json parseOrdered(QByteArrayView text);

// Parses `text` once the nesting is known to be within the limit. Throws FormatError for a
// document nested too deep and nlohmann's parse_error for one that is malformed.
template <typename Json>
Json parse(QByteArrayView text) {
    if (!withinNesting(text)) {
        throw FormatError(tooDeepMessage());
    }
    if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
        return parseOrdered(text);
    } else {
        return Json::parse(text.begin(), text.end());
    }
}

// As parse, without exceptions: a document nested too deep or malformed gives a discarded value.
template <typename Json>
Json parseOrDiscarded(QByteArrayView text) {
    if (!withinNesting(text)) {
        return Json(Json::value_t::discarded);
    }
    if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
        try {
            return parseOrdered(text);
        } catch (const nlohmann::json::exception&) {
            return Json(Json::value_t::discarded);
        }
    } else {
        return Json::parse(text.begin(), text.end(), nullptr, false);
    }
}

}  // namespace BoundedJson
