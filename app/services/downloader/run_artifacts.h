#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The files around a finished download: the cover (the first image met), the subtitle files and
// every side file (cover and subtitles included).
struct RunArtifacts {
    std::optional<QString> coverPath;
    QStringList subtitlePaths;
    QStringList relatedFilePaths;
};

// Looks through the direct entries of each existing folder, in order, for the files that belong
// to `mediaFile` and were written since `startTime` minus 5 seconds: files named after the media
// file's stem (or whose stem the media stem extends), and any subtitle file in a folder named
// "Subtitle". Partial downloads (".part", ".ytdl") and the media file itself are never side
// files. A folder that is not there holds none; throws FileSystemError when a folder cannot be
// listed.
RunArtifacts discoverArtifacts(const QStringList& folders, const QString& mediaFile, const QDateTime& startTime);

// Lower-cased extension with its dot (".mp4"), empty when the name has none.
QString dottedExtension(const QString& fileName);
bool isSubtitleFile(const QString& fileName);
