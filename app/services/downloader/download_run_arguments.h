#pragma once

#include "shared/models/yt_dlp_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The folders of one download run: the base folder and the five fixed ones below it.
struct DownloadRunFolders {
    QString base, temp, video, audio, subtitle, cover;

    static DownloadRunFolders below(const QString& base);
    // Where the finished media goes: Audio for an audio-only run, else Video.
    const QString& home(bool audioOnly) const { return audioOnly ? audio : video; }
};

// What a download run's command line is made of besides the option set.
struct DownloadRunInputs {
    YtDlpSettings settings;
    QString link;
    DownloadRunFolders folders;
    // The folder that holds ffmpeg, when FFmpeg is installed.
    std::optional<QString> ffmpegFolder;
    // The item's file extension: a video whose container cannot carry subtitles is remuxed.
    std::optional<QString> videoExtension;
    // A YouTube.js information file serves the subtitles, so yt-dlp is asked for none here.
    bool subtitlesFromYoutubeJs = false;
    // Taken only when the option set names no runtime (takesDetectedJsRuntime).
    QStringList detectedJsRuntime;
    std::optional<QString> cookieFile;
    // Taken only when the option set names no proxy (takesSystemProxy).
    QStringList systemProxy;
};

// The yt-dlp command line of one download run, in a fixed order: the option set's own arguments,
// the stream options its format selector needs, the output markers the run reads back
// ("KOVRA_PROGRESS:" and "KOVRA_FILE:"), the folders (yt-dlp's temp and home are both the run's
// own folder, `folders.temp`; the run places the finished file itself), the subtitle and cover
// options, then the
// detected JavaScript runtime, FFmpeg, cookies and system proxy, and the link last. Folders are
// given with the platform's separators.
namespace DownloadRunArguments {

// Audio-only: a download type of "audio" (none counts as "combined"), or audio extraction.
bool isAudioOnly(const YtDlpSettings& settings);
// The option set leaves the JavaScript runtime to detection (it names neither "--js-runtimes"
// nor "--no-js-runtimes").
bool takesDetectedJsRuntime(const YtDlpSettings& settings);
// The option set has no proxy of its own.
bool takesSystemProxy(const YtDlpSettings& settings);

QStringList build(const DownloadRunInputs& inputs);

}  // namespace DownloadRunArguments
