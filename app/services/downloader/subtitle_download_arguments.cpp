/*
 * Translates the subtitle settings into yt-dlp arguments in a single pass: retries and pauses
 * first, then the kinds, languages and format, then embedding, and the target folder last. Each
 * value is its own list entry right after its option, so the two must be added together and in
 * that order.
 */
#include "services/downloader/subtitle_download_arguments.h"

namespace {

// A setting of blanks counts as unset; otherwise yt-dlp would get an empty value after the option.
QString orDefault(const QString& value, const QString& fallback) {
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

}  // namespace

QStringList buildSubtitleDownloadArguments(bool audioOnly, const YtDlpSettings& settings, const QString& subtitleFolder,
                                           const std::optional<QString>& videoExtension) {
    // The main switch alone is not enough: with neither published nor automatic subtitles chosen,
    // not even the retry options are given.
    if (!settings.downloadSubtitlesEnabled() || (!settings.publishedSubtitles() && !settings.autoSubtitles())) {
        return {};
    }
    std::optional<QString> extension;
    if (videoExtension) {
        // " .MP4" becomes "mp4", the form in which the list of embeddable containers is written.
        QString normalized = videoExtension->trimmed().toLower();
        if (normalized.startsWith(QLatin1Char('.'))) {
            normalized.remove(0, 1);
        }
        extension = normalized;
    }
    QStringList args{QStringLiteral("--ignore-errors"),
                     QStringLiteral("--retries"),
                     QString::number(settings.retries()),
                     QStringLiteral("--fragment-retries"),
                     QString::number(settings.fragmentRetries()),
                     QStringLiteral("--file-access-retries"),
                     QString::number(settings.fileAccessRetries()),
                     QStringLiteral("--retry-sleep"),
                     orDefault(settings.retrySleep(), QStringLiteral("http:exp=1:30")),
                     QStringLiteral("--sleep-subtitles"),
                     orDefault(settings.sleepSubtitles(), QStringLiteral("1"))};
    if (settings.publishedSubtitles()) {
        args << QStringLiteral("--write-subs");
    }
    if (settings.autoSubtitles()) {
        args << QStringLiteral("--write-auto-subs");
    }
    args << QStringLiteral("--sub-langs") << orDefault(settings.subtitleLanguages(), QStringLiteral("all"))
         << QStringLiteral("--sub-format") << QStringLiteral("best") << QStringLiteral("--convert-subs")
         << orDefault(settings.subtitleFormat(), QStringLiteral("srt"));
    if (!audioOnly && settings.embedSubtitles()) {
        args << QStringLiteral("--embed-subs");
        static const QStringList embeddable{QStringLiteral("mp4"), QStringLiteral("webm"), QStringLiteral("mkv")};
        // "avi" adds the remux and "mp4" does not. An unknown or empty extension adds nothing
        // either, since there is no container to judge.
        if (extension && !extension->isEmpty() && !embeddable.contains(*extension)) {
            args << QStringLiteral("--remux-video") << QStringLiteral("mkv");
        }
    }
    // The "subtitle:" prefix makes yt-dlp apply this folder to subtitle files only; the paths of
    // other files are unaffected.
    args << QStringLiteral("-P") << QStringLiteral("subtitle:") + subtitleFolder;
    return args;
}
