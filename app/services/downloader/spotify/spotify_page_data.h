#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// Reads the catalog data that Spotify's embed pages carry in their "__NEXT_DATA__" script: the
// page entity (a track, album, playlist, artist, episode or show), its tracks and its cover, and
// the YouTube searches that stand for each track.
namespace SpotifyPageData {

using Json = nlohmann::ordered_json;

struct Track {
    QString kind;  // "track" or "episode"
    QString id;
    QString title;                // trimmed, never empty
    QString artist;               // trimmed, possibly empty
    std::optional<int> duration;  // whole seconds
};

// The text of the page-data script, or none when the page has none.
std::optional<QString> nextDataText(const QString& html);

// The entity at props.pageProps.state.data.entity, or none.
std::optional<Json> entityOf(const Json& pageData);

// The link of the widest image (the first of equal widths); throws JsonTypeError for a width
// that is not a number.
std::optional<QString> bestImage(const Json& entity);

// A duration in milliseconds as whole seconds (halves away from zero); none for a non-number.
std::optional<int> seconds(const Json& value);

// "ytsearch1:" with artist, title and "official audio", then "ytsearch1:" with the title alone.
QStringList searchUrls(const QString& title, const QString& artist);

// The entity's track list, or the entity itself as the one track of the pasted kind and id.
// Throws FormatError "Spotify item has no readable title" for a single item without a title.
QList<Track> tracksOf(const Json& entity, const QString& pastedKind, const QString& pastedId);

}  // namespace SpotifyPageData
