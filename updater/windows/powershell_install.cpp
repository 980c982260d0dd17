/*
 * Builds the text and the variables with which PowerShell is started; nothing is run here. The
 * script refers to its inputs only by variable name, so the caller has to set the pairs from
 * pathVariables() in its environment before starting the command line.
 */
#include "powershell_install.h"

namespace powershell_install {

// With 'Stop', a failing cmdlet ends the script, so a failed copy or unpacking never reaches the
// restart. A digest mismatch exits with 3 before anything is unpacked.
std::wstring script() {
    return L"$ErrorActionPreference='Stop'; "
           L"$stage=$env:TAVRANE_UPDATE_STAGE; $package=$env:TAVRANE_UPDATE_PACKAGE; "
           L"$target=$env:TAVRANE_UPDATE_TARGET; $restart=$env:TAVRANE_UPDATE_RESTART; "
           L"$copy=Join-Path $stage 'package.zip'; $files=Join-Path $stage 'files'; "
           L"New-Item -ItemType Directory -Path $files -Force | Out-Null; "
           L"Copy-Item -LiteralPath $package -Destination $copy -Force; "
           L"if ((Get-FileHash -LiteralPath $copy -Algorithm SHA256).Hash -ne $env:TAVRANE_UPDATE_SHA256) { exit " +
           std::to_wstring(packageChangedExitCode) +
           L" }; "
           L"Expand-Archive -LiteralPath $copy -DestinationPath $files -Force; "
           L"Get-ChildItem -LiteralPath $files -Force | Copy-Item -Destination $target -Recurse -Force; "
           L"Start-Process -FilePath $restart";
}

// The script stands between double quotes here, so it must contain none itself; its own strings
// use single quotes.
std::wstring commandLine(const std::wstring& program) {
    return L"\"" + program + L"\" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command \"" + script() +
           L"\"";
}

// These names must match the $env: names in script().
std::vector<std::pair<std::wstring, std::wstring>> pathVariables(const std::wstring& staging,
                                                                 const std::wstring& package,
                                                                 const std::wstring& sha256, const std::wstring& target,
                                                                 const std::wstring& restart) {
    return {{L"TAVRANE_UPDATE_STAGE", staging},
            {L"TAVRANE_UPDATE_PACKAGE", package},
            {L"TAVRANE_UPDATE_SHA256", sha256},
            {L"TAVRANE_UPDATE_TARGET", target},
            {L"TAVRANE_UPDATE_RESTART", restart}};
}

}  // namespace powershell_install
