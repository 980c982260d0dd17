/*
 * Sorts the requested formats into three lists by the streams they carry, then keeps the chosen
 * ids and options until result() turns them into download jobs. The format lists never change
 * after construction, so whether merging is available is settled there too. Chosen ids are checked
 * against those lists on entry, which lets result() look them up again without handling a miss.
 * outputCount() follows the same branches as result() and must be changed together with it.
 */
#include "features/format_selection/format_choice.h"

#include "features/format_selection/format_grouping.h"
#include "shared/models/format_labels.h"

FormatChoice::FormatChoice(FormatSelectionRequest request) : _request(std::move(request)) {
    QList<VideoFormat> ready;
    QList<VideoFormat> video;
    QList<VideoFormat> audio;
    // A format with neither video nor audio matches no branch and is left out of the choice
    // entirely.
    for (const VideoFormat& format : std::as_const(_request.formats)) {
        if (format.hasVideo() && format.hasAudio()) {
            ready << format;
        } else if (format.hasVideo()) {
            video << format;
        } else if (format.hasAudio()) {
            audio << format;
        }
    }
    _ready = FormatGrouping::sortVideo(ready);
    _video = FormatGrouping::sortVideo(video);
    _audio = FormatGrouping::sortAudio(audio);
    _smartMerge = mergeAvailable();
    // Without merge, the link opens with one output chosen: the best ready format not downloaded
    // before. Separate streams are left to the user to choose.
    if (!mergeAvailable()) {
        // The list is already sorted, so the first unused format is the best one. If all of them
        // were used before, nothing is chosen at the start.
        for (const VideoFormat& format : _ready) {
            if (!wasFormatUsed(format.formatId())) {
                _selectedReady << format.formatId();
                break;
            }
        }
    }
}

const QList<VideoFormat>& FormatChoice::formatsOf(Set set) const {
    switch (set) {
    case Set::ready: return _ready;
    case Set::video: return _video;
    case Set::audio: break;
    }
    return _audio;
}

bool FormatChoice::embedAvailable() const {
    // Embedding needs a video to put the subtitles in, so a link with audio streams alone does not
    // offer it even when it has subtitle tracks.
    return !_request.subtitleTracks.isEmpty() && (!_ready.isEmpty() || !_video.isEmpty());
}

QList<FormatTab> FormatChoice::visibleTabs() const {
    QList<FormatTab> tabs;
    if (!_ready.isEmpty()) {
        tabs << FormatTab::ready;
    }
    if (!_video.isEmpty()) {
        tabs << FormatTab::video;
    }
    if (!_audio.isEmpty()) {
        tabs << FormatTab::audio;
    }
    if (!_request.subtitleTracks.isEmpty()) {
        tabs << FormatTab::subtitles;
    }
    // The list is never empty, so index 0 is valid for any link.
    if (tabs.isEmpty()) {
        tabs << FormatTab::empty;
    }
    return tabs;
}

int FormatChoice::initialTabIndex() const {
    // Merging requires video streams, so the video tab is present and indexOf cannot give -1. With
    // ready formats the index is 1, without them 0.
    return mergeAvailable() ? static_cast<int>(visibleTabs().indexOf(FormatTab::video)) : 0;
}

bool FormatChoice::wasFormatUsed(const QString& formatId) const {
    for (const auto& [selector, count] : _request.usedFormatCounts) {
        // Whole pieces are compared: after a download of "137+140", both "137" and "140" count as
        // used, but "14" does not.
        if (count > 0 && selector.split(QLatin1Char('+')).contains(formatId)) {
            return true;
        }
    }
    return false;
}

int FormatChoice::previousCount(const QString& selector) const {
    // Unlike wasFormatUsed(), this compares the entire selector: an earlier "137+140" adds nothing
    // to the count of "137".
    for (const auto& [used, count] : _request.usedFormatCounts) {
        if (used == selector) {
            return count;
        }
    }
    return 0;
}

const QStringList& FormatChoice::selected(Set set) const {
    // The cast only reuses the switch in selectedRef(); nothing is modified, and the caller gets a
    // const reference.
    return const_cast<FormatChoice*>(this)->selectedRef(set);
}

QStringList& FormatChoice::selectedRef(Set set) {
    switch (set) {
    case Set::ready: return _selectedReady;
    case Set::video: return _selectedVideo;
    case Set::audio: break;
    }
    return _selectedAudio;
}

std::optional<VideoFormat> FormatChoice::find(Set set, const QString& formatId) const {
    for (const VideoFormat& format : formatsOf(set)) {
        if (format.formatId() == formatId) {
            return format;
        }
    }
    return std::nullopt;
}

void FormatChoice::setSelected(Set set, const QString& formatId, bool selected) {
    // Keeps the rule result() depends on: each id in a chosen list can be found among the formats
    // of its set.
    if (!find(set, formatId)) {
        return;
    }
    QStringList& ids = selectedRef(set);
    // Choosing an id twice keeps its first place, and the order matters because merged selectors
    // list the audio ids in the order chosen.
    if (selected && !ids.contains(formatId)) {
        ids << formatId;
    } else if (!selected) {
        ids.removeAll(formatId);
    }
    if (!mergeAvailable()) {
        _smartMerge = false;
    }
}

void FormatChoice::setSubtitleSelected(const QString& trackId, bool selected) {
    // Track ids are not checked here; one that the request lacks stays in the list but has no
    // effect on result().
    if (selected && !_selectedSubtitles.contains(trackId)) {
        _selectedSubtitles << trackId;
    } else if (!selected) {
        _selectedSubtitles.removeAll(trackId);
    }
}

void FormatChoice::setSmartMerge(bool on) {
    if (mergeAvailable()) {
        _smartMerge = on;
    }
}

int FormatChoice::outputCount() const {
    int count = static_cast<int>(_selectedReady.size());
    if (_smartMerge) {
        // Merging gives one file per video, each with all the chosen audio. Two videos and three
        // audio streams make 2 outputs when merged and 5 when not; videos without any audio make 0
        // when merged.
        count += _selectedAudio.isEmpty() ? 0 : static_cast<int>(_selectedVideo.size());
    } else {
        count += static_cast<int>(_selectedVideo.size() + _selectedAudio.size());
    }
    return count;
}

FormatSelectionResult FormatChoice::result() const {
    FormatSelectionResult result;
    for (const QString& id : _selectedReady) {
        // Dereferencing is valid because the id came from the ready list itself or passed the
        // check in setSelected().
        const VideoFormat format = *find(Set::ready, id);
        result.jobs << FormatDownloadJob{id,           QStringLiteral("combined"), format.displayName(), format, {},
                                         std::nullopt, previousCount(id)};
    }
    if (_smartMerge) {
        QList<VideoFormat> audio;
        QStringList audioIds;
        QStringList audioCodecs;
        for (const QString& id : _selectedAudio) {
            const VideoFormat format = *find(Set::audio, id);
            audio << format;
            audioIds << id;
            audioCodecs << FormatLabels::codecName(format.acodec());
        }
        // With merging on and no audio chosen, the chosen videos produce no jobs, in line with the
        // 0 that outputCount() gives.
        if (!audio.isEmpty()) {
            for (const QString& id : _selectedVideo) {
                const VideoFormat video = *find(Set::video, id);
                // For video "137" with audio "140" and "251" chosen in that order, the selector is
                // "137+140+251". The previous count is looked up under this exact text, so another
                // audio order is a different selector.
                const QString selector = id + QLatin1Char('+') + audioIds.join(QLatin1Char('+'));
                const QString label = QStringLiteral("Merged file • ") + FormatLabels::simpleResolution(video) +
                                      QStringLiteral(" • ") + FormatLabels::codecName(video.vcodec()) +
                                      QStringLiteral(" + ") + audioCodecs.join(QStringLiteral(" + "));
                // The job carries the full audio list and, separately, its first entry, which
                // exists because the list was found not to be empty.
                result.jobs << FormatDownloadJob{selector,      QStringLiteral("combined"), label, video, audio,
                                                 audio.first(), previousCount(selector)};
            }
        }
    } else {
        for (const QString& id : _selectedVideo) {
            const VideoFormat format = *find(Set::video, id);
            result.jobs << FormatDownloadJob{id,
                                             QStringLiteral("video"),
                                             QStringLiteral("Video only • ") + format.displayName(),
                                             format,
                                             {},
                                             std::nullopt,
                                             previousCount(id)};
        }
        for (const QString& id : _selectedAudio) {
            const VideoFormat format = *find(Set::audio, id);
            result.jobs << FormatDownloadJob{id,
                                             QStringLiteral("audio"),
                                             QStringLiteral("Audio only • ") + format.displayName(),
                                             format,
                                             {},
                                             std::nullopt,
                                             previousCount(id)};
        }
    }
    // Walking the request's tracks rather than the chosen ids puts the result in the request's
    // order, whatever order the user picked them in.
    for (const SubtitleTrack& track : _request.subtitleTracks) {
        if (_selectedSubtitles.contains(track.id())) {
            result.subtitleTracks << track;
        }
    }
    result.downloadCover = _downloadCover;
    result.embedSubtitles = _embedSubtitles;
    return result;
}
