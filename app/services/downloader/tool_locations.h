#pragma once

#include <QString>

// Where the managed tools live and what they are called on this platform. Windows keeps the
// ".exe" names of the release archives; other platforms drop the suffix.
namespace ToolLocations {

// `base` with the platform's executable suffix ("yt-dlp" -> "yt-dlp.exe" on Windows).
QString executableName(const QString& base);

// The installation's read-only tool copies: the folder "tools" in the folder "data" beside the
// running executable.
QString bundledToolsFolder();

// Makes a freshly written executable runnable (a no-op where files carry no such permission).
// Throws FileSystemError when the permission cannot be set.
void markExecutable(const QString& path);

}  // namespace ToolLocations
