#pragma once

#include "shared/models/yt_dlp_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The yt-dlp arguments for the subtitle choices of an option set: which subtitles to write, in
// which format, into `subtitleFolder`, and (for video runs) whether yt-dlp embeds them, remuxing
// into MKV when the video's container cannot carry subtitles. Empty when no subtitles are wanted.
QStringList buildSubtitleDownloadArguments(bool audioOnly, const YtDlpSettings& settings, const QString& subtitleFolder,
                                           const std::optional<QString>& videoExtension = std::nullopt);
