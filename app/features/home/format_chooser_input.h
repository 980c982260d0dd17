#pragma once

#include "shared/models/recent_link.h"
#include "shared/models/subtitle_track.h"
#include "shared/models/video_format.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// What the format chooser is opened with for one link, and what its downloads are queued from:
// the same whether the link was just probed or reopened from the recent links.
struct FormatChooserInput {
    using Json = nlohmann::ordered_json;

    QString link;
    QString title;
    std::optional<QString> thumbnail;
    QList<VideoFormat> formats;
    std::optional<QString> videoId;
    std::optional<QString> sourceNotice;
    QList<SubtitleTrack> subtitleTracks;
    QList<Json> catalogTracks;

    // A link just probed: titled ("Untitled media" without one) and covered as its information says.
    static FormatChooserInput fromProbe(const QString& link, const QList<VideoFormat>& formats, const Json& info);
    // A remembered link, with the title and cover it was stored with. Throws when its stored
    // formats or information cannot be read.
    static FormatChooserInput fromRecentLink(const RecentLink& link);

    // The catalog tracks of a video-information map that name a link and a title.
    static QList<Json> readCatalogTracks(const Json& info);
};
