#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// One track behind a streaming-service link: the service's own link of the track and what
// yt-dlp is to be given for it. Immutable.
class ResolvedMediaTrack {
public:
    ResolvedMediaTrack(QString sourceUrl, QString effectiveUrl, QStringList searchUrls, QString title,
                       std::optional<QString> artist = std::nullopt, std::optional<QString> thumbnail = std::nullopt,
                       std::optional<int> duration = std::nullopt);

    const QString& sourceUrl() const { return _sourceUrl; }
    const QString& effectiveUrl() const { return _effectiveUrl; }
    const QStringList& searchUrls() const { return _searchUrls; }
    const QString& title() const { return _title; }
    const std::optional<QString>& artist() const { return _artist; }
    const std::optional<QString>& thumbnail() const { return _thumbnail; }
    // Length in whole seconds.
    const std::optional<int>& duration() const { return _duration; }

    // The object for the "catalogTracks" list of the video information: "sourceUrl",
    // "effectiveUrl", "title", then "artist" and "thumbnail" when not empty and "duration" when
    // known. The search texts are not written.
    nlohmann::ordered_json toJson() const;

private:
    QString _sourceUrl;
    QString _effectiveUrl;
    QStringList _searchUrls;
    QString _title;
    std::optional<QString> _artist;
    std::optional<QString> _thumbnail;
    std::optional<int> _duration;
};
