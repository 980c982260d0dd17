#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The environment of the tools the engine starts: a copy of the current one with the folder
// that holds ffmpeg first on PATH, so that yt-dlp's post-processors find the managed ffmpeg.
// None (inherit unchanged) when no ffmpeg is installed.
std::optional<QProcessEnvironment> childEnvironmentFor(const std::optional<QString>& ffmpegPath);

// The folder that holds the ffmpeg executable at `ffmpegPath`.
QString ffmpegFolderOf(const QString& ffmpegPath);
