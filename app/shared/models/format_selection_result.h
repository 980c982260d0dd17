#pragma once

#include "shared/models/subtitle_track.h"
#include "shared/models/video_format.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <optional>

// One output the user chose in the format chooser: a ready format, a video stream with the
// audio streams merged into it, or one separate stream.
struct FormatDownloadJob {
    // A format id, or a video id and audio ids joined with "+".
    QString selector;
    // "combined", "video" or "audio".
    QString kind;
    QString label;
    VideoFormat format;
    QList<VideoFormat> audioFormats;
    std::optional<VideoFormat> primaryAudio;
    int previousDownloads = 0;

    QList<VideoFormat> selectedAudioFormats() const;
    // The merged audio codecs without repeats, joined with ", "; else the format's own.
    std::optional<QString> audioCodec() const;
    // "128 kbps" (or "Audio") for an audio job, else "1080p" or the resolution label.
    QString quality() const;

    bool operator==(const FormatDownloadJob&) const = default;
};

// What the format chooser hands back: the outputs, the chosen subtitle tracks and the two
// footer choices.
struct FormatSelectionResult {
    QList<FormatDownloadJob> jobs;
    QList<SubtitleTrack> subtitleTracks;
    bool downloadCover = false;
    bool embedSubtitles = false;

    // The chosen tracks' language codes joined with ",", a code whose lower-case form was taken
    // already left out (the first spelling stays).
    QString subtitleLanguages() const;
    bool downloadAutoSubtitles() const;

    bool operator==(const FormatSelectionResult&) const = default;
};

// What the format chooser is opened with.
struct FormatSelectionRequest {
    QList<VideoFormat> formats;
    QString title;
    QList<SubtitleTrack> subtitleTracks;
    // Format selector and the number of its earlier downloads, in the order found.
    QList<QPair<QString, int>> usedFormatCounts;
    std::optional<QString> sourceNotice;
    int itemCount = 1;
};

Q_DECLARE_METATYPE(FormatDownloadJob)
Q_DECLARE_METATYPE(FormatSelectionResult)
Q_DECLARE_METATYPE(FormatSelectionRequest)
