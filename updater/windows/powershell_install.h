#pragma once

#include <string>
#include <utility>
#include <vector>

// How the installer has Windows PowerShell put an update in place. The paths never become part
// of the script: PowerShell reads them from environment variables of its own process, so no path
// text (an apostrophe, a `$(...)`, a quote) can change what the script does.
namespace powershell_install {

// PowerShell's exit code when the copy of the package does not have the expected digest.
inline constexpr int packageChangedExitCode = 3;

// Copies the package into the staging folder and checks the copy's SHA-256 digest, unpacks the
// copy there, copies what it unpacked over the installation folder and starts the restart
// executable. Clearing the staging folder before and removing it afterwards is the installer's
// own work, so that a failure to remove it is never taken for a failed installation.
std::wstring script();

// The full command line: PowerShell without logo, profile or prompts, policy bypassed for this
// one script, which is passed as the command.
std::wstring commandLine(const std::wstring& program);

// The environment variables that carry the paths and the package's digest: name and value.
std::vector<std::pair<std::wstring, std::wstring>> pathVariables(const std::wstring& staging,
                                                                 const std::wstring& package,
                                                                 const std::wstring& sha256, const std::wstring& target,
                                                                 const std::wstring& restart);

}  // namespace powershell_install
