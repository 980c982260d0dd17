#pragma once

#include "shared/models/format_selection_result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The tabs of the format chooser, in their order.
enum class FormatTab { ready, video, audio, subtitles, empty };

// The state of one format chooser apart from its look: the link's formats sorted into ready
// formats, video streams and audio streams, the chosen ids of each (in the order chosen), the
// chosen subtitle tracks, the three footer choices, and the outputs and result they make.
// Confirming a format that was downloaded before is the caller's part.
class FormatChoice {
public:
    enum class Set { ready, video, audio };

    explicit FormatChoice(FormatSelectionRequest request = {});

    const FormatSelectionRequest& request() const { return _request; }
    // Formats with video and audio, in video order.
    const QList<VideoFormat>& readyFormats() const { return _ready; }
    // Formats with video only, in video order.
    const QList<VideoFormat>& videoStreams() const { return _video; }
    // Formats with audio only, in audio order.
    const QList<VideoFormat>& audioStreams() const { return _audio; }
    const QList<VideoFormat>& formatsOf(Set set) const;

    bool mergeAvailable() const { return !_video.isEmpty() && !_audio.isEmpty(); }
    bool embedAvailable() const;
    QList<FormatTab> visibleTabs() const;
    // The video tab when merge is available, else the first.
    int initialTabIndex() const;

    // Whether an earlier download used `formatId`, alone or as a piece of a merged selector.
    bool wasFormatUsed(const QString& formatId) const;
    int previousCount(const QString& selector) const;

    const QStringList& selected(Set set) const;
    bool isSelected(Set set, const QString& formatId) const { return selected(set).contains(formatId); }
    // Adds or removes `formatId`; an id the set's formats lack is ignored.
    void setSelected(Set set, const QString& formatId, bool selected);
    const QStringList& selectedSubtitleIds() const { return _selectedSubtitles; }
    void setSubtitleSelected(const QString& trackId, bool selected);

    bool smartMerge() const { return _smartMerge; }
    // Only while merge is available.
    void setSmartMerge(bool on);
    bool downloadCover() const { return _downloadCover; }
    void setDownloadCover(bool on) { _downloadCover = on; }
    bool embedSubtitles() const { return _embedSubtitles; }
    void setEmbedSubtitles(bool on) { _embedSubtitles = on && embedAvailable(); }

    int outputCount() const;
    FormatSelectionResult result() const;

private:
    QStringList& selectedRef(Set set);
    std::optional<VideoFormat> find(Set set, const QString& formatId) const;

    FormatSelectionRequest _request;
    QList<VideoFormat> _ready;
    QList<VideoFormat> _video;
    QList<VideoFormat> _audio;
    QStringList _selectedReady;
    QStringList _selectedVideo;
    QStringList _selectedAudio;
    QStringList _selectedSubtitles;
    bool _smartMerge = false;
    bool _downloadCover = false;
    bool _embedSubtitles = false;
};
