/*
 * Stores the facts about one catalog track and turns them into a JSON object whose keys keep their
 * insertion order, so the order of the statements in toJson is the order of the keys in the
 * output.
 */
#include "shared/models/resolved_media_track.h"

ResolvedMediaTrack::ResolvedMediaTrack(QString sourceUrl, QString effectiveUrl, QStringList searchUrls, QString title,
                                       std::optional<QString> artist, std::optional<QString> thumbnail,
                                       std::optional<int> duration)
    : _sourceUrl(std::move(sourceUrl)),
      _effectiveUrl(std::move(effectiveUrl)),
      _searchUrls(std::move(searchUrls)),
      _title(std::move(title)),
      _artist(std::move(artist)),
      _thumbnail(std::move(thumbnail)),
      _duration(duration) {}

nlohmann::ordered_json ResolvedMediaTrack::toJson() const {
    // Each inner pair starts with a string, which is what makes the library build an object here
    // and not an array.
    nlohmann::ordered_json json{
        {"sourceUrl", _sourceUrl.toStdString()},
        {"effectiveUrl", _effectiveUrl.toStdString()},
        {"title", _title.toStdString()},
    };
    if (_artist && !_artist->isEmpty()) {
        json["artist"] = _artist->toStdString();
    }
    if (_thumbnail && !_thumbnail->isEmpty()) {
        json["thumbnail"] = _thumbnail->toStdString();
    }
    // Only presence is tested, so a known duration of 0 is still written.
    if (_duration) {
        json["duration"] = *_duration;
    }
    return json;
}
