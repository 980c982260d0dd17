/*
 * Turns one run's option set, folders and per-run inputs into the argument list handed to yt-dlp.
 * `DownloadRunFolders::below` derives the folder paths, and `build` starts from the arguments the
 * option set produces and appends the rest in a fixed sequence. The predicates look at the option
 * set to decide whether a detected runtime or the system proxy may be added, so a choice made
 * there is not overridden. No state is held between calls.
 */
#include "services/downloader/download_run_arguments.h"

#include "services/downloader/format_selector_rules.h"
#include "services/downloader/subtitle_download_arguments.h"
#include "services/downloader/yt_dlp_output_parser.h"

#include <QDir>

// Joins paths without creating anything: for `D:/Media` the temp folder is `D:/Media/temp`. The
// values must follow the struct's member order; all are QString, so a swapped pair would still
// compile.
DownloadRunFolders DownloadRunFolders::below(const QString& base) {
    const QDir root(base);
    return {base,
            root.filePath(QStringLiteral("temp")),
            root.filePath(QStringLiteral("Video")),
            root.filePath(QStringLiteral("Audio")),
            root.filePath(QStringLiteral("Subtitle")),
            root.filePath(QStringLiteral("Cover"))};
}

namespace DownloadRunArguments {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

}  // namespace

bool isAudioOnly(const YtDlpSettings& settings) {
    return settings.downloadType().value_or(QStringLiteral("combined")) == QLatin1String("audio") ||
           settings.extractAudio();
}

bool takesDetectedJsRuntime(const YtDlpSettings& settings) {
    const QStringList own = settings.toYtDlpArgs();
    return !own.contains(QStringLiteral("--js-runtimes")) && !own.contains(QStringLiteral("--no-js-runtimes"));
}

bool takesSystemProxy(const YtDlpSettings& settings) {
    return !settings.toYtDlpArgs().contains(QStringLiteral("--proxy"));
}

QStringList build(const DownloadRunInputs& inputs) {
    const YtDlpSettings& settings = inputs.settings;
    const DownloadRunFolders& folders = inputs.folders;
    const bool audioOnly = isAudioOnly(settings);
    QStringList args = settings.toYtDlpArgs();
    if (FormatSelectorRules::requestsMultipleAudio(audioOnly, settings.selectedFormatId())) {
        args << QStringLiteral("--audio-multistreams");
    }
    if (FormatSelectorRules::mergesStreams(audioOnly, settings.selectedFormatId())) {
        args << QStringLiteral("--no-keep-video") << QStringLiteral("--no-keep-fragments");
    }
    // `--print` makes yt-dlp quiet, so `--progress` is needed to keep progress coming, and
    // `--newline` puts each update on a line of its own. The markers come from YtDlpOutputParser,
    // which keeps the writer and the reader of these lines in step. The `j` conversion prints the
    // path as JSON.
    args << QStringLiteral("--windows-filenames") << QStringLiteral("--trim-filenames") << QStringLiteral("180")
         << QStringLiteral("--newline") << QStringLiteral("--progress") << QStringLiteral("--progress-template")
         << QStringLiteral("download:") + QLatin1String(YtDlpOutputParser::kProgressMarker) +
                QStringLiteral("%(progress._percent_str)s")
         << QStringLiteral("--print")
         << QStringLiteral("after_move:") + QLatin1String(YtDlpOutputParser::kFileMarker) +
                QStringLiteral("%(filepath)j")
         << QStringLiteral("-P") << QStringLiteral("temp:") + native(folders.temp);
    // Given twice, here and below with the other located tools, as yt-dlp has always been given it.
    if (inputs.ffmpegFolder) {
        args << QStringLiteral("--ffmpeg-location") << native(*inputs.ffmpegFolder);
    }
    // yt-dlp finishes the file in the run's own folder: the run moves it among the downloads
    // itself, never over a file that is there.
    args << QStringLiteral("-P") << QStringLiteral("home:") + native(folders.temp) << QStringLiteral("-o")
         << settings.outputTemplate();
    if (!inputs.subtitlesFromYoutubeJs) {
        args << buildSubtitleDownloadArguments(audioOnly, settings, native(folders.subtitle), inputs.videoExtension);
    }
    if (settings.downloadThumbnailEnabled()) {
        args << QStringLiteral("--write-thumbnail") << QStringLiteral("--convert-thumbnails") << QStringLiteral("jpg")
             << QStringLiteral("-P") << QStringLiteral("thumbnail:") + native(folders.cover);
    }
    if (takesDetectedJsRuntime(settings)) {
        args << inputs.detectedJsRuntime;
    }
    if (inputs.ffmpegFolder) {
        args << QStringLiteral("--ffmpeg-location") << native(*inputs.ffmpegFolder);
    }
    if (inputs.cookieFile) {
        args << QStringLiteral("--cookies") << *inputs.cookieFile;
    }
    if (takesSystemProxy(settings)) {
        args << inputs.systemProxy;
    }
    // New options belong above this point, so that the link stays the last argument.
    args << inputs.link;
    return args;
}

}  // namespace DownloadRunArguments
