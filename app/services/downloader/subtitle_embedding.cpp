/*
 * Adds subtitle files to a media file as extra streams by running ffmpeg into a new file and then
 * exchanging the two. embedSubtitlesWithFfmpeg checks the input, builds the command with
 * subtitleMuxArguments, awaits the process and calls swapIn only after success. The media file is
 * untouched until swapIn, and failures along the way end as a log line and the answer false.
 */
#include "services/downloader/subtitle_embedding.h"

#include "services/downloader/collected_process.h"
#include "services/downloader/run_artifacts.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>

namespace {

constexpr std::chrono::seconds kMuxLimit{180};

// MP4 and WebM each take only their own text subtitle format, so the streams are converted; other
// containers get them unchanged.
QString subtitleCodecFor(const QString& container) {
    if (container == QLatin1String(".mp4")) {
        return QStringLiteral("mov_text");
    }
    if (container == QLatin1String(".webm")) {
        return QStringLiteral("webvtt");
    }
    return QStringLiteral("copy");
}

void removeIfPresent(const QString& path) {
    if (QFile::exists(path)) {
        QFile::remove(path);
    }
}

// Puts the muxed output in the media file's place through a backup of the original.
void swapIn(const QString& mediaFile, const QString& muxed, const QString& backup) {
    // QFile::rename does not overwrite, so a backup left by an earlier run would block the next
    // step. For the same reason the original must move aside before the muxed file can take its
    // name.
    removeIfPresent(backup);
    if (!QFile::rename(mediaFile, backup)) {
        throw FileSystemError(QStringLiteral("could not move ") + mediaFile + QStringLiteral(" aside"));
    }
    if (!QFile::rename(muxed, mediaFile) || !QFile::remove(backup)) {
        // When the muxed file could not be moved in, the media path is vacant and the original
        // goes back to it.
        if (!QFile::exists(mediaFile) && QFile::exists(backup)) {
            QFile::rename(backup, mediaFile);
        }
        throw FileSystemError(QStringLiteral("could not replace ") + mediaFile +
                              QStringLiteral(" with the muxed file"));
    }
}

}  // namespace

std::optional<QString> subtitleLanguageTag(const QString& fileName) {
    // Looks for a piece between dots of two or three letters with an optional region or script: in
    // "Song.zh_Hans.srt", "Song" is too long and "zh_Hans" matches, which gives "zh-hans".
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:^|\.)([A-Za-z]{2,3}(?:[-_][A-Za-z0-9]{2,8})?)(?:\.|$))"));
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension has to go before the match, or "Song.srt" would yield the language "srt".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QRegularExpressionMatch match = pattern.match(stem);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
}

QStringList subtitleMuxArguments(const QString& mediaFile, const QStringList& subtitles, const QString& container,
                                 const QString& output) {
    // "-y" lets ffmpeg overwrite a muxed file left behind earlier instead of asking.
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                     QStringLiteral("-y"),           QStringLiteral("-i"),        mediaFile};
    for (const QString& subtitle : subtitles) {
        args << QStringLiteral("-i") << subtitle;
    }
    args << QStringLiteral("-map") << QStringLiteral("0");
    for (qsizetype k = 0; k < subtitles.size(); ++k) {
        // Input 0 is the media file, so subtitle k is input k + 1: two subtitles give "1:0" and
        // "2:0".
        args << QStringLiteral("-map") << QString::number(k + 1) + QStringLiteral(":0");
    }
    // The later "-c:s" overrides the general "copy" for subtitle streams alone; picture and sound
    // are not encoded again.
    args << QStringLiteral("-c") << QStringLiteral("copy") << QStringLiteral("-c:s") << subtitleCodecFor(container);
    for (qsizetype k = 0; k < subtitles.size(); ++k) {
        if (const auto tag = subtitleLanguageTag(subtitles.at(k))) {
            args << QStringLiteral("-metadata:s:s:") + QString::number(k) << QStringLiteral("language=") + *tag;
        }
    }
    // ffmpeg applies options to the output file that follows them, so the output has to come last.
    args << output;
    return args;
}

// The parameters are taken by value so that they live in the coroutine's own frame across the
// co_await, whatever becomes of the caller's variables.
QCoro::Task<bool> embedSubtitlesWithFfmpeg(bool wanted, std::optional<QProcessEnvironment> environment,
                                           std::optional<QString> ffmpegPath, QStringList subtitlePaths,
                                           QString mediaFile) {
    if (!wanted || !ffmpegPath || subtitlePaths.isEmpty() || !QFileInfo::exists(mediaFile)) {
        co_return false;
    }
    // The extension comes back in lower case with its dot, so "Song.MP4" passes here and
    // subtitleCodecFor can compare exactly.
    const QString container = dottedExtension(mediaFile);
    if (container != QLatin1String(".mp4") && container != QLatin1String(".webm") &&
        container != QLatin1String(".mkv")) {
        AppLogger::warning(QStringLiteral("Cannot embed subtitles in unsupported container: ") + mediaFile);
        co_return false;
    }
    QStringList kept;
    for (const QString& subtitle : subtitlePaths) {
        const QFileInfo info(subtitle);
        // An empty or missing input would make ffmpeg fail for all the subtitles, so such files
        // are dropped and the others still go in.
        if (info.isFile() && info.size() > 0) {
            kept << subtitle;
        }
    }
    if (kept.isEmpty()) {
        co_return false;
    }
    // Both names lie beside the media file, which keeps the renames within one folder, and end in
    // its extension, from which ffmpeg picks the output format.
    const QString muxed = mediaFile + QStringLiteral(".tavrane-subtitles") + container;
    const QString backup = mediaFile + QStringLiteral(".tavrane-original") + container;
    try {
        const CollectedOutput result = co_await runCollected(
            *ffmpegPath, subtitleMuxArguments(mediaFile, kept, container, muxed), environment, kMuxLimit);
        if (result.exitCode != 0 || !QFileInfo::exists(muxed)) {
            AppLogger::warning(QStringLiteral("FFmpeg could not embed downloaded subtitles in ") + mediaFile,
                               result.standardError.trimmed());
            removeIfPresent(muxed);
            co_return false;
        }
        swapIn(mediaFile, muxed, backup);
        AppLogger::info(QStringLiteral("Embedded ") + QString::number(kept.size()) +
                        QStringLiteral(" subtitle track(s) in ") + mediaFile);
        co_return true;
    } catch (const std::exception& error) {
        // Exceptions from running ffmpeg and from swapIn both arrive here. The muxed copy is
        // deleted so that no half-finished file stays beside the media.
        AppLogger::warning(QStringLiteral("Failed to embed subtitles with FFmpeg"), AppLogger::describe(error));
        removeIfPresent(muxed);
        co_return false;
    }
}
