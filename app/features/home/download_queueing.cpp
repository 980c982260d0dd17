/*
 * Turns a format choice into what is queued: targets lists the links, itemFor builds the download
 * record and settingsFor derives the settings of one download. The selector passed to the last two
 * is stored in both, so a caller should hand the same string to each. The portable selectors
 * describe a format by height and language where possible, because an exact id from one video may
 * not exist for another.
 */
#include "features/home/download_queueing.h"

#include "services/downloader/download_output_template.h"

#include <QRegularExpression>
#include <QStringList>

namespace DownloadQueueing {

namespace {

// A missing key and a JSON null both give no value, so callers can fall back. Other non-string
// values come back as their JSON text, for example 12 as "12".
std::optional<QString> trackText(const Json& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) {
        return std::nullopt;
    }
    if (found->is_string()) {
        return QString::fromStdString(found->get<std::string>());
    }
    return QString::fromStdString(found->dump());
}

// A height of 1080 gives "[height<=1080]". An unknown height gives an empty string, which leaves
// the selector without a limit when joined in.
QString heightLimit(const VideoFormat& format) {
    return format.height() ? QStringLiteral("[height<=%1]").arg(*format.height()) : QString();
}

}  // namespace

QList<DownloadTarget> targets(const QList<Json>& catalogTracks, const QString& link, const QString& title,
                              const std::optional<QString>& thumbnail) {
    if (catalogTracks.isEmpty()) {
        return {{link, title, thumbnail}};
    }
    QList<DownloadTarget> result;
    for (const Json& track : catalogTracks) {
        const std::optional<QString> trackThumbnail = trackText(track, "thumbnail");
        // Each field falls back on its own: a track with a title but no thumbnail keeps its title
        // and takes the link's cover.
        result.append({trackText(track, "sourceUrl").value_or(link), trackText(track, "title").value_or(title),
                       trackThumbnail ? trackThumbnail : thumbnail});
    }
    return result;
}

QString portableAudioSelector(const VideoFormat& format) {
    if (format.language()) {
        // Only the primary language is kept: "en-US" becomes "en" and gives
        // "bestaudio[language^=en]", a prefix match that also accepts "en-GB". A first piece such
        // as "english" is too long for the pattern, and the format id is tried instead.
        const QString piece = format.language()->split(QRegularExpression(QStringLiteral("[-_]"))).first();
        static const QRegularExpression code(QStringLiteral("^[A-Za-z]{2,3}$"));
        if (code.match(piece).hasMatch()) {
            return QStringLiteral("bestaudio[language^=") + piece + QLatin1Char(']');
        }
    }
    const QString id = format.formatId().trimmed();
    // The id goes unquoted into a filter, so a bracket, slash or plus sign in it would change the
    // selector's meaning. An id that fails the pattern yields plain "bestaudio".
    static const QRegularExpression safeId(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    if (safeId.match(id).hasMatch()) {
        return QStringLiteral("bestaudio[format_id=") + id + QLatin1Char(']');
    }
    return QStringLiteral("bestaudio");
}

QString portableBatchSelector(const FormatDownloadJob& job) {
    const QString limit = heightLimit(job.format);
    if (job.kind == QLatin1String("audio")) {
        return QStringLiteral("bestaudio/best");
    }
    if (job.kind == QLatin1String("video")) {
        // A slash separates alternatives tried from left to right, so the second one applies when
        // no video fits the height limit.
        return QStringLiteral("bestvideo") + limit + QStringLiteral("/bestvideo");
    }
    const QList<VideoFormat> audio = job.selectedAudioFormats();
    if (!audio.isEmpty()) {
        QStringList pieces;
        for (const VideoFormat& format : audio) {
            pieces << portableAudioSelector(format);
        }
        // For height 1080 and one English audio format this gives
        // "bestvideo[height<=1080]+bestaudio[language^=en]/bestvideo[height<=1080]+bestaudio/best[height<=1080]/best".
        // The wanted languages are given up first and the height limit last. Several audio formats
        // are joined with further plus signs.
        return QStringLiteral("bestvideo") + limit + QLatin1Char('+') + pieces.join(QLatin1Char('+')) +
               QStringLiteral("/bestvideo") + limit + QStringLiteral("+bestaudio/best") + limit +
               QStringLiteral("/best");
    }
    // With no separate audio chosen, a single file holding both streams is preferred, and merging
    // two streams comes after it.
    return QStringLiteral("best") + limit + QStringLiteral("/bestvideo") + limit + QStringLiteral("+bestaudio/best");
}

DownloadItem itemFor(const DownloadTarget& target, const FormatDownloadJob& job, const QString& selector,
                     const QDateTime& createdAt) {
    DownloadItem::Fields fields;
    fields.url = target.sourceUrl;
    fields.title = target.title;
    fields.thumbnail = target.thumbnail;
    fields.status = DownloadStatus::pending;
    fields.createdAt = createdAt;
    fields.progress = 0;
    fields.formatId = selector;
    // An audio job leaves the video codec unset, even if its format names one.
    if (job.kind != QLatin1String("audio")) {
        fields.videoCodec = job.format.vcodec();
    }
    fields.audioCodec = job.audioCodec();
    fields.fileExtension = job.format.ext();
    fields.quality = job.quality();
    fields.downloadType = job.kind;
    fields.formatLabel = job.label;
    fields.sourceEngine = job.format.sourceEngine();
    return DownloadItem(fields);
}

YtDlpSettings settingsFor(const YtDlpSettings& current, const FormatDownloadJob& job,
                          const FormatSelectionResult& result, const QString& selector) {
    const bool audio = job.kind == QLatin1String("audio");
    // Audio jobs never fetch subtitles, whatever the result holds. The subtitle switches below
    // depend on this flag, so one result can serve video and audio jobs alike.
    const bool subtitles = !result.subtitleTracks.isEmpty() && !audio;
    const bool anyPublished = std::any_of(result.subtitleTracks.begin(), result.subtitleTracks.end(),
                                          [](const SubtitleTrack& track) { return !track.isAutomatic(); });
    const QString languages = result.subtitleLanguages();
    YtDlpSettings::Changes changes;
    changes.selectedFormatId = selector;
    changes.downloadType = job.kind;
    changes.outputTemplate = DownloadOutputTemplate::afterEarlierDownloads(job.previousDownloads);
    changes.downloadSubtitlesEnabled = subtitles;
    changes.publishedSubtitles = subtitles && anyPublished;
    changes.autoSubtitles = subtitles && result.downloadAutoSubtitles();
    changes.embedSubtitles = subtitles && result.embedSubtitles;
    // Without subtitles, or when the chosen tracks name no language, the current languages are
    // kept instead of being replaced by an empty text.
    changes.subtitleLanguages = subtitles && !languages.isEmpty() ? languages : current.subtitleLanguages();
    changes.downloadThumbnailEnabled = result.downloadCover;
    // Extraction would reduce a video download to its sound, so the user's setting counts for
    // audio jobs only.
    changes.extractAudio = audio ? current.extractAudio() : false;
    return current.copyWith(changes);
}

QString addedMessage(int count) {
    return QString::number(count) + QStringLiteral(" download") + (count == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" added.");
}

}  // namespace DownloadQueueing
