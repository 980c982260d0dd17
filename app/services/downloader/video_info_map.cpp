/*
 * Reshapes the JSON of a yt-dlp probe into a flat map about the video or playlist and a list of
 * its usable formats. fromProbe and formatsFromData both go through representativeEntry, so
 * details and formats describe the same entry. decorate lays what is known of the resolved source
 * over such a map, and youtubePlaybackUrl picks the link to play. All of them return new values
 * and leave their arguments unchanged.
 */
#include "services/downloader/video_info_map.h"

#include "shared/utils/media_url_classifier.h"

#include <QUrl>
#include <QUrlQuery>

namespace VideoInfoMap {

namespace {

// A missing key and a null value look the same to the callers. find also gives end() on a value
// that is no object, so that yields null too.
Json valueOrNull(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? Json() : *found;
}

bool isNonEmptyObject(const Json& value) {
    return value.is_object() && !value.empty();
}

std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

// Values other than strings appear as their JSON text, so the number 42 becomes "42"; null becomes
// empty text.
QString textOf(const Json& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return value.is_null() ? QString() : QString::fromStdString(value.dump());
}

}  // namespace

Json representativeEntry(const Json& probe) {
    const auto entries = probe.find("entries");
    if (entries != probe.end() && entries->is_array()) {
        // Null entries are passed over until the first object. A playlist without one falls back
        // to the probe itself, as a single video does.
        for (const Json& entry : *entries) {
            if (entry.is_object()) {
                return entry;
            }
        }
    }
    return probe;
}

Json fromProbe(const Json& probe) {
    const Json entry = representativeEntry(probe);
    Json map = Json::object();
    // The probe's own title comes first so that a playlist keeps its name; the entry's title is
    // used only when that is missing. The details below are read from the entry.
    Json title = valueOrNull(probe, "title");
    if (title.is_null()) {
        title = valueOrNull(entry, "title");
    }
    map["title"] = title.is_null() ? Json("Unknown") : title;
    map["id"] = valueOrNull(entry, "id");
    map["thumbnail"] = valueOrNull(entry, "thumbnail");
    map["duration"] = valueOrNull(entry, "duration");
    map["uploader"] = valueOrNull(entry, "uploader");
    // The estimated size is used only when the exact one is missing; with neither, the value is
    // null.
    Json filesize = valueOrNull(entry, "filesize");
    map["filesize"] = filesize.is_null() ? valueOrNull(entry, "filesize_approx") : filesize;
    map["isPlaylist"] = valueOrNull(probe, "_type") == Json("playlist");
    // Without a stated count, the entries are counted, null ones included: two objects and one
    // null give 3. A single video has neither, and its count stays null.
    Json count = valueOrNull(probe, "playlist_count");
    if (count.is_null()) {
        const Json entries = valueOrNull(probe, "entries");
        if (entries.is_array()) {
            count = entries.size();
        }
    }
    map["playlistCount"] = count;
    for (const char* key : {"subtitles", "automatic_captions"}) {
        const Json value = valueOrNull(entry, key);
        // The key is left out when there is nothing to list, so its presence in the map means at
        // least one language.
        if (isNonEmptyObject(value)) {
            map[key] = value;
        }
    }
    return map;
}

QList<VideoFormat> formatsFromData(const Json& probe) {
    const Json formats = valueOrNull(representativeEntry(probe), "formats");
    QList<VideoFormat> result;
    // Covers a missing list as well, since valueOrNull gives null for it.
    if (!formats.is_array()) {
        return result;
    }
    for (const Json& element : formats) {
        if (!element.is_object()) {
            continue;
        }
        VideoFormat format = VideoFormat::fromJson(element);
        // Formats that fail this test are dropped; the others keep the probe's order.
        if (format.isUsableMedia()) {
            result.append(std::move(format));
        }
    }
    return result;
}

Json decorate(const Json& map, const ResolvedMediaSource& source) {
    Json result = map;
    const ResolvedMediaTrack* first = source.catalogTracks().isEmpty() ? nullptr : &source.catalogTracks().first();
    const std::optional<QString> title = nonEmpty(source.title());
    // The source's title wins over the first track's. With neither, the title already in the map
    // stays.
    if (title || first) {
        result["title"] = (title ? *title : first->title()).toStdString();
    }
    const std::optional<QString> thumbnail = nonEmpty(source.thumbnail());
    const std::optional<QString> trackThumbnail = first ? nonEmpty(first->thumbnail()) : std::nullopt;
    // One of the two is set once this holds, so the dereference below is valid. Otherwise the map
    // keeps its own thumbnail.
    if (thumbnail || trackThumbnail) {
        result["thumbnail"] = (thumbnail ? *thumbnail : *trackThumbnail).toStdString();
    }
    result["sourceProvider"] = mediaProviderName(source.provider()).toStdString();
    result["sourceProviderLabel"] = mediaProviderLabel(source.provider()).toStdString();
    if (const auto notice = nonEmpty(source.sourceNotice())) {
        result["sourceNotice"] = notice->toStdString();
    }
    // A single track adds no list; its title and thumbnail may already have been used above.
    if (source.catalogTracks().size() > 1) {
        Json tracks = Json::array();
        for (const ResolvedMediaTrack& track : source.catalogTracks()) {
            tracks.push_back(track.toJson());
        }
        result["catalogTracks"] = tracks;
    }
    // For Spotify the playlist facts come from the catalog and replace those that fromProbe read
    // from the probe.
    if (source.provider() == MediaProvider::spotify) {
        result["isPlaylist"] = source.isCollection();
        result["playlistCount"] = source.catalogTracks().size();
    }
    return result;
}

// Tries three sources in turn: the page link when it is a web address, a watch link built from the
// id, and finally the candidate as it was given.
QString youtubePlaybackUrl(const QString& candidate, const Json& id, const Json& webpageUrl) {
    const QString page = textOf(webpageUrl).trimmed();
    if (page.startsWith(QLatin1String("https://")) || page.startsWith(QLatin1String("http://"))) {
        return page;
    }
    const QString videoId = textOf(id).trimmed();
    if (videoId.isEmpty()) {
        return candidate;
    }
    QUrl watch;
    watch.setScheme(QStringLiteral("https"));
    watch.setHost(QStringLiteral("www.") + MediaUrlClassifier::hosts().youtubeDomain);
    watch.setPath(QStringLiteral("/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), videoId);
    watch.setQuery(query);
    // The id "abc123" ends up as "/watch?v=abc123" on the YouTube host; the full encoding turns
    // characters outside ASCII into percent codes.
    return watch.toString(QUrl::FullyEncoded);
}

}  // namespace VideoInfoMap
