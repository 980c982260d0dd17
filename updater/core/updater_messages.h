#pragma once

// What the update installer tells the user when it stops: one message per failure, under one
// title. The application does not read the installer's exit code, so these texts are all the
// user learns.
namespace updater_messages {

inline constexpr const char* title = "Tavrane updater";

inline constexpr const char* unreadableArguments = "Could not read updater arguments.";
inline constexpr const char* incompleteArguments = "The updater received incomplete arguments.";
inline constexpr const char* invalidPackage = "The downloaded update package is missing or invalid.";
inline constexpr const char* packageChanged =
    "The downloaded update package changed after it was checked, so it was not installed.";
inline constexpr const char* invalidTarget = "The Tavrane installation folder is invalid.";
inline constexpr const char* restartOutsideTarget = "The restart executable is outside the Tavrane folder.";
inline constexpr const char* applicationStillRunning =
    "Tavrane did not close, so the update was not installed. Close Tavrane and try again.";
inline constexpr const char* noTemporaryFolder = "Windows did not provide a temporary folder.";
inline constexpr const char* installerNotStarted = "Windows could not start the update installer.";
inline constexpr const char* installFailed = "The update could not be installed. Reopen Tavrane and try again.";
inline constexpr const char* restartFailed = "The update was installed, but Tavrane could not be started again.";

}  // namespace updater_messages
