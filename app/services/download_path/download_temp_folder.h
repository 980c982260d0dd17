#pragma once

#include "shared/models/download_item.h"

#include <QString>
#include <QStringList>

// The folder "temp" inside a download folder, where yt-dlp keeps its unfinished files. The
// application marks the folder when it makes it, so that the application reset removes only a
// folder of its own and never a "temp" folder the user keeps beside their downloads.
//
// Inside it each download keeps its unfinished files in a run folder of its own, so that they
// can go with it (a cancel by the user, the removal of the download) or stay for its retry to go
// on from. A run folder is one the application made itself and marked with the download it
// belongs to: whatever else lies in the temp folder (a folder the user keeps there, a link, a
// run folder of another history) is never used, and never deleted.
namespace DownloadTempFolder {

inline constexpr const char* folderName = "temp";
inline constexpr const char* markerName = ".tavrane-temp";
// The mark of a run folder, naming the download it belongs to.
inline constexpr const char* runMarkerName = ".tavrane-download";

// The temp folder of `downloadFolder`.
QString pathFor(const QString& downloadFolder);
// Creates the temp folder of `downloadFolder` with its mark (once) and gives its path.
// Throws FileSystemError when it cannot be made.
QString prepare(const QString& downloadFolder);
// Whether `folder` carries the application's mark.
bool isApplicationMade(const QString& folder);

// The run folder of `download` in the temp folder of `downloadFolder`: the one its earlier runs
// left, else a new one, made by this call. It is named after the download's id, followed by
// "-2", "-3"... when something not of this download already has the name. Throws
// FileSystemError when none can be made, or when the temp folder cannot be listed (its earlier
// run folder would go unseen).
QString claimRunFolder(const QString& downloadFolder, const DownloadItem& download);
// The run folders of `download` in the temp folder of `downloadFolder` (normally one, or none).
// Throws FileSystemError when the temp folder is there but cannot be listed.
QStringList runFoldersOf(const QString& downloadFolder, const DownloadItem& download);
// Removes the run folders of `download` in the temp folder of `downloadFolder` with everything
// in them. Gives the first one that could not be removed (the temp folder itself when it cannot
// be listed), or nothing when none is left.
std::optional<QString> removeRunFolders(const QString& downloadFolder, const DownloadItem& download);

}  // namespace DownloadTempFolder
