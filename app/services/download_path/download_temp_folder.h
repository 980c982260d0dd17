#pragma once

#include <QString>

// The folder "temp" inside a download folder, where yt-dlp keeps its unfinished files. The
// application marks the folder when it makes it, so that the application reset removes only a
// folder of its own and never a "temp" folder the user keeps beside their downloads.
namespace DownloadTempFolder {

inline constexpr const char* folderName = "temp";
inline constexpr const char* markerName = ".tavrane-temp";

// The temp folder of `downloadFolder`.
QString pathFor(const QString& downloadFolder);
// Creates the temp folder of `downloadFolder` with its mark (once) and gives its path.
// Throws FileSystemError when it cannot be made.
QString prepare(const QString& downloadFolder);
// Whether `folder` carries the application's mark.
bool isApplicationMade(const QString& folder);
// The folder inside the temp folder of `downloadFolder` that holds the unfinished files of the
// download `id`: each download keeps its own, so that they can go with it (a cancel by the user,
// the removal of the download) or stay for its retry.
QString runFolderFor(const QString& downloadFolder, qint64 id);
// Removes a download's folder of unfinished files with everything in it; a link in its place
// is removed, never followed. True when nothing is left.
bool removeRunFolder(const QString& folder);

}  // namespace DownloadTempFolder
