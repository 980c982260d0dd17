#pragma once

#include "shared/models/video_format.h"

#include <QList>
#include <QString>
#include <QStringList>

// One group of formats shown as one card: a resolution of video formats or a bit rate of audio
// streams, best first.
struct FormatBucket {
    QString id;           // "video-" or "audio-" followed by the group key
    QString label;        // 1080p, 128 kbps
    QString description;  // 1080p resolution, 128 kbps audio
    QList<VideoFormat> formats;
    double sortValue = 0;
    bool initiallyExpanded = false;

    bool operator==(const FormatBucket&) const = default;
};

// How the format chooser orders and groups formats, and what one format row says.
namespace FormatGrouping {

// Height, then total bit rate, both descending (absent counts as 0).
QList<VideoFormat> sortVideo(QList<VideoFormat> formats);
// Audio bit rate, else total bit rate, descending.
QList<VideoFormat> sortAudio(QList<VideoFormat> formats);
// Buckets by height (or by the resolution text when the height is absent), highest first.
QList<FormatBucket> groupVideoFormats(const QList<VideoFormat>& formatsInVideoOrder);
// Buckets by the rounded bit rate, highest first; streams without one last, as "Other audio".
QList<FormatBucket> groupAudioFormats(const QList<VideoFormat>& formatsInAudioOrder);

// The measures on the second line of a format row: size, bit rate and frame rate, as far as
// known. The row adds the format's id after them, with its label in the interface's language.
QString rowDetails(const VideoFormat& format);
// The metadata chips of a format row, in display order.
QStringList rowChips(const VideoFormat& format);

}  // namespace FormatGrouping
