#pragma once

#include "shared/models/media_provider.h"
#include "shared/models/resolved_media_track.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What yt-dlp is to be given for a pasted link and, for a streaming-service link, the catalog
// tracks behind it. Immutable.
class ResolvedMediaSource {
public:
    ResolvedMediaSource(QString sourceUrl, QString effectiveUrl, QStringList searchUrls, MediaProvider provider,
                        std::optional<QString> title = std::nullopt, std::optional<QString> thumbnail = std::nullopt,
                        std::optional<QString> sourceNotice = std::nullopt,
                        QList<ResolvedMediaTrack> catalogTracks = {});

    const QString& sourceUrl() const { return _sourceUrl; }
    const QString& effectiveUrl() const { return _effectiveUrl; }
    const QStringList& searchUrls() const { return _searchUrls; }
    MediaProvider provider() const { return _provider; }
    const std::optional<QString>& title() const { return _title; }
    const std::optional<QString>& thumbnail() const { return _thumbnail; }
    const std::optional<QString>& sourceNotice() const { return _sourceNotice; }
    const QList<ResolvedMediaTrack>& catalogTracks() const { return _catalogTracks; }

    // `effectiveUrl` (even when empty), then each non-empty search text, without repeats.
    QStringList candidateUrls() const;
    // More than one catalog track.
    bool isCollection() const;

private:
    QString _sourceUrl;
    QString _effectiveUrl;
    QStringList _searchUrls;
    MediaProvider _provider;
    std::optional<QString> _title;
    std::optional<QString> _thumbnail;
    std::optional<QString> _sourceNotice;
    QList<ResolvedMediaTrack> _catalogTracks;
};
