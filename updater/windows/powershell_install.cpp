#include "powershell_install.h"

namespace powershell_install {

std::wstring script() {
    return L"$ErrorActionPreference='Stop'; "
           L"$stage=$env:TAVRANE_UPDATE_STAGE; $package=$env:TAVRANE_UPDATE_PACKAGE; "
           L"$target=$env:TAVRANE_UPDATE_TARGET; $restart=$env:TAVRANE_UPDATE_RESTART; "
           L"Expand-Archive -LiteralPath $package -DestinationPath $stage -Force; "
           L"Get-ChildItem -LiteralPath $stage -Force | Copy-Item -Destination $target -Recurse -Force; "
           L"Start-Process -FilePath $restart";
}

std::wstring commandLine(const std::wstring& program) {
    return L"\"" + program + L"\" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command \"" +
           script() + L"\"";
}

std::vector<std::pair<std::wstring, std::wstring>> pathVariables(const std::wstring& staging,
                                                                 const std::wstring& package,
                                                                 const std::wstring& target,
                                                                 const std::wstring& restart) {
    return {{L"TAVRANE_UPDATE_STAGE", staging},
            {L"TAVRANE_UPDATE_PACKAGE", package},
            {L"TAVRANE_UPDATE_TARGET", target},
            {L"TAVRANE_UPDATE_RESTART", restart}};
}

}  // namespace powershell_install
