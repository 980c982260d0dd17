#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// Muxes downloaded subtitle files into the finished media file with ffmpeg (MP4, WebM and MKV
// only). The media file is replaced through a backup, and left as it was whenever the muxing
// cannot finish. Never fails: answers whether the media file now carries the subtitles.
QCoro::Task<bool> embedSubtitlesWithFfmpeg(bool wanted, std::optional<QProcessEnvironment> environment,
                                           std::optional<QString> ffmpegPath, QStringList subtitlePaths,
                                           QString mediaFile);

// The ffmpeg arguments that mux `subtitles` into `mediaFile`, writing `output`.
QStringList subtitleMuxArguments(const QString& mediaFile, const QStringList& subtitles, const QString& container,
                                 const QString& output);

// The language tag a subtitle file name carries ("x.en.srt" -> "en", "x.pt_BR.vtt" -> "pt-br").
std::optional<QString> subtitleLanguageTag(const QString& fileName);
