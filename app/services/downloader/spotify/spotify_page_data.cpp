/*
 * Takes a Spotify embed page apart in steps. nextDataText cuts the script text out of the HTML;
 * once that is parsed as JSON, entityOf walks down to the entity, from which tracksOf and
 * bestImage read. searchUrls then turns a title and an artist into search terms. Nothing is kept
 * between calls except the compiled patterns.
 */
#include "services/downloader/spotify/spotify_page_data.h"

#include "shared/models/json_type_error.h"
#include "shared/models/json_values.h"
#include "shared/utils/app_errors.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace SpotifyPageData {

namespace {

const Json& member(const Json& object, const char* key) {
    return JsonValues::member(object, key);
}

// A value's text form, trimmed; empty for a missing value.
QString trimmedText(const Json& value) {
    return value.is_null() ? QString() : JsonValues::textForm(value).trimmed();
}

// Line breaks and tabs become single spaces too, so a search term stays on one line.
// QString::replace changes its object, hence the copy.
QString collapsedSpaces(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return QString(text).replace(spaces, QStringLiteral(" ")).trimmed();
}

}  // namespace

std::optional<QString> nextDataText(const QString& html) {
    // The lazy group ends at the first closing script tag, and the dot also matches line breaks,
    // so data spread over several lines is captured whole. Other attributes may stand before and
    // after the id.
    static const QRegularExpression script(
        QStringLiteral(R"(<script[^>]+id="__NEXT_DATA__"[^>]*>(.*?)</script>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = script.match(html);
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

std::optional<Json> entityOf(const Json& pageData) {
    // The pointer walks down without copying; only the entity found at the end is copied out.
    const Json* node = &pageData;
    for (const char* key : {"props", "pageProps", "state", "data", "entity"}) {
        // Both tests must come before the lookup below: on a const value, operator[] with a key
        // that is not there is undefined behaviour.
        if (!node->is_object() || !node->contains(key)) {
            return std::nullopt;
        }
        node = &(*node)[key];
    }
    return node->is_object() ? std::optional(*node) : std::nullopt;
}

std::optional<QString> bestImage(const Json& entity) {
    const Json& identity = member(entity, "visualIdentity");
    const Json& images = member(identity, "image");
    if (!images.is_array()) {
        return std::nullopt;
    }
    const Json* best = nullptr;
    double bestWidth = 0;
    for (const Json& image : images) {
        if (!image.is_object()) {
            continue;
        }
        const Json& widthValue = member(image, "maxWidth");
        if (!widthValue.is_null() && !widthValue.is_number()) {
            throw JsonTypeError(QStringLiteral("maxWidth"), QStringLiteral("a number"));
        }
        const double width = widthValue.is_number() ? widthValue.get<double>() : 0;
        // The first object is taken whatever its width, so images without a width (counted as 0)
        // can still win. The strict comparison keeps the earlier of equals: widths 300, 640, 640
        // give the second image.
        if (!best || width > bestWidth) {
            best = &image;
            bestWidth = width;
        }
    }
    // Covers both a list without a single object and a chosen image that has no link.
    if (!best || member(*best, "url").is_null()) {
        return std::nullopt;
    }
    return JsonValues::textForm(member(*best, "url"));
}

// 215499 ms gives 215 and 215500 ms gives 216.
std::optional<int> seconds(const Json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    // The page is remote: a number no track could last is no duration (and would not fit).
    const double rounded = std::round(value.get<double>() / 1000.0);
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused as well. Casting a double outside the int range would be undefined behaviour.
    if (!(rounded >= double(std::numeric_limits<int>::min()) && rounded <= double(std::numeric_limits<int>::max()))) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

QStringList searchUrls(const QString& title, const QString& artist) {
    QStringList parts;
    // A blank part is left out together with its separator: artist "A" and title "B" give "A - B -
    // official audio", and without an artist "B - official audio".
    for (const QString& part : {artist, title, QStringLiteral("official audio")}) {
        if (!part.trimmed().isEmpty()) {
            parts << part;
        }
    }
    QStringList searches{QStringLiteral("ytsearch1:") + collapsedSpaces(parts.join(QStringLiteral(" - ")))};
    const QString byTitle = QStringLiteral("ytsearch1:") + collapsedSpaces(title);
    if (!searches.contains(byTitle)) {
        searches << byTitle;
    }
    return searches;
}

QList<Track> tracksOf(const Json& entity, const QString& pastedKind, const QString& pastedId) {
    QList<Track> tracks;
    const Json& trackList = member(entity, "trackList");
    // A non-empty list settles the matter: the pasted kind and id are then unused, and the result
    // is empty when no element passes the checks below. An empty or absent list leads to the
    // single-item path.
    if (trackList.is_array() && !trackList.empty()) {
        // The two captures become the track's kind and id: "spotify:track:abc1" gives "track" and
        // "abc1". The anchors refuse other kinds and trailing text.
        static const QRegularExpression trackUri(QStringLiteral(R"(^spotify:(track|episode):([A-Za-z0-9_]+)$)"));
        for (const Json& element : trackList) {
            if (!element.is_object()) {
                continue;
            }
            const QString title = trimmedText(member(element, "title"));
            const Json& uriValue = member(element, "uri");
            const QRegularExpressionMatch uri =
                trackUri.match(uriValue.is_null() ? QString() : JsonValues::textForm(uriValue));
            // An unreadable element is skipped rather than thrown on, so it does not cost the
            // caller the rest of the list.
            if (title.isEmpty() || !uri.hasMatch()) {
                continue;
            }
            tracks << Track{uri.captured(1), uri.captured(2), title, trimmedText(member(element, "subtitle")),
                            seconds(member(element, "duration"))};
        }
        return tracks;
    }
    QString title = trimmedText(member(entity, "title"));
    if (title.isEmpty()) {
        title = trimmedText(member(entity, "name"));
    }
    if (title.isEmpty()) {
        throw FormatError(QStringLiteral("Spotify item has no readable title"));
    }
    QString artist;
    const Json& artists = member(entity, "artists");
    // Names are joined as "A, B". The subtitle stands in only when "artists" is no array; an empty
    // array leaves the artist empty.
    if (artists.is_array()) {
        QStringList names;
        for (const Json& person : artists) {
            const QString name = person.is_object() ? trimmedText(member(person, "name")) : QString();
            if (!name.isEmpty()) {
                names << name;
            }
        }
        artist = names.join(QStringLiteral(", "));
    } else {
        artist = trimmedText(member(entity, "subtitle"));
    }
    // The entity's own kind and id are not consulted here; the track carries what the caller
    // passed in.
    tracks << Track{pastedKind, pastedId, title, artist, seconds(member(entity, "duration"))};
    return tracks;
}

}  // namespace SpotifyPageData
