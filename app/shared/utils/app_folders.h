#pragma once

#include "shared/utils/app_errors.h"

#include <QString>

#include <optional>

// The folders the application keeps its own files in. APPDATA is honoured on every platform
// (the tests set it); elsewhere than Windows the XDG data folder stands in for it.
namespace AppFolders {

// Raised when no roaming application-data folder can be found.
class MissingAppDataError : public StateError {
public:
    MissingAppDataError() : StateError(QStringLiteral("APPDATA environment variable not found")) {}
};

// The roaming application-data folder, or none when the environment names none.
std::optional<QString> roamingAppData();

// The application data folder "KovraDownloader" under the roaming folder.
// Throws MissingAppDataError when there is no roaming folder.
QString appDataFolder();

// The application support folder: the roaming folder, the company name and the product name.
// Throws MissingAppDataError when there is no roaming folder.
QString applicationSupportFolder();

// The application cache folder: the local application-data folder (LOCALAPPDATA on Windows, the
// XDG cache folder elsewhere), the company name and the product name; none when the environment
// names no such folder.
std::optional<QString> applicationCacheFolder();

// The user's Downloads and Documents folders from the platform's standard folders, or none when
// the platform names none.
std::optional<QString> downloadsFolder();
std::optional<QString> documentsFolder();

}  // namespace AppFolders
