/*
 * Derives the display and storage texts of a chosen download from its formats and subtitle tracks.
 * The audio codec text is built on selectedAudioFormats, and quality leans on FormatLabels for
 * rounding and for the resolution fallback.
 */
#include "shared/models/format_selection_result.h"

#include "shared/models/format_labels.h"

#include <QSet>
#include <QStringList>

QList<VideoFormat> FormatDownloadJob::selectedAudioFormats() const {
    // The list wins over primaryAudio, which counts only when the list is empty.
    if (!audioFormats.isEmpty()) {
        return audioFormats;
    }
    if (primaryAudio) {
        return {*primaryAudio};
    }
    return {};
}

std::optional<QString> FormatDownloadJob::audioCodec() const {
    QStringList codecs;
    for (const VideoFormat& audio : selectedAudioFormats()) {
        const QString codec = audio.acodec().value_or(QString());
        // The repeat test is case-sensitive and keeps first-seen order: opus, mp4a.40.2, opus
        // gives "opus, mp4a.40.2".
        if (!codec.isEmpty() && codec != QLatin1String("none") && !codecs.contains(codec)) {
            codecs.append(codec);
        }
    }
    if (codecs.isEmpty()) {
        // Passed on as it is, so the result can be empty or "none".
        return format.acodec();
    }
    return codecs.join(QStringLiteral(", "));
}

QString FormatDownloadJob::quality() const {
    if (kind == QLatin1String("audio")) {
        // The audio bitrate is preferred, the total one stands in: 127.6 gives "128 kbps".
        const std::optional<double> rate = format.abr() ? format.abr() : format.tbr();
        return rate ? QString::number(FormatLabels::roundedWhole(*rate)) + QStringLiteral(" kbps")
                    : QStringLiteral("Audio");
    }
    if (format.height() && *format.height() >= 1) {
        return QString::number(*format.height()) + QLatin1Char('p');
    }
    return FormatLabels::simpleResolution(format);
}

QString FormatSelectionResult::subtitleLanguages() const {
    QStringList codes;
    QSet<QString> taken;
    for (const SubtitleTrack& track : subtitleTracks) {
        // Lower case serves only the comparison: en, EN, fa gives "en,fa".
        const QString lower = track.languageCode().toLower();
        if (!taken.contains(lower)) {
            taken.insert(lower);
            codes.append(track.languageCode());
        }
    }
    return codes.join(QLatin1Char(','));
}

// One automatic track is enough; without tracks the answer is false.
bool FormatSelectionResult::downloadAutoSubtitles() const {
    return std::any_of(subtitleTracks.begin(), subtitleTracks.end(),
                       [](const SubtitleTrack& track) { return track.isAutomatic(); });
}
