#pragma once

#include "shared/models/download_item.h"

#include <QString>
#include <QStringList>

// Deleting a download's files from the device. A download names its files as the run reported
// them, and a run reports whatever yt-dlp prints: only what lies inside the folders a run writes
// to is ever deleted, so that a hostile or mistaken path never reaches a file of the user's own.
namespace DownloadFileRemoval {

// Deletes the files of `item`, each once, in this order: the main file, the cover, the subtitles
// and the other side files. A file is deleted only when it lies in the Video, Audio, Subtitle or
// Cover folder (or below) of one of `downloadFolders`; any other is left alone and logged. A path
// that names nothing is skipped. Throws FileSystemError when a file cannot be deleted (those
// before it stay deleted), or, once the others are deleted, when a file was left alone.
void removeFiles(const DownloadItem& item, const QStringList& downloadFolders);

// Deletes the unfinished files that the download's runs left in the temp folder of each of
// `downloadFolders`: its own run folders, nothing else. Throws FileSystemError when one cannot
// be deleted.
void removeUnfinishedFiles(const DownloadItem& item, const QStringList& downloadFolders);

// Whether `path` lies in (or below) one of `folders`, links resolved.
bool liesInside(const QString& path, const QStringList& folders);

}  // namespace DownloadFileRemoval
