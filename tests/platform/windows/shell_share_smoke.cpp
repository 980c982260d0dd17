// Tries the Windows share sheet's shell call under wine (or on Windows): a file the shell cannot
// find is refused with a message, and an existing file either opens the share sheet or says what
// failed (wine has no share sheet), never neither. Prints one line per failed expectation; exit
// code 0 when all hold.

#include "shell_share.h"
#include "smoke_expectations.h"

#include <objbase.h>

#include <cstdio>
#include <string>

using smoke::expect;

int wmain() {
    smoke::programName() = "shell_share_smoke";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring missing = std::wstring(folder) + L"tavrane-share-missing\\clip.mp4";
    std::wstring error;
    expect(!showShellShare(nullptr, missing, error), "a missing file is shared");
    expect(!error.empty(), "a missing file is refused without a message");

    const std::wstring file = std::wstring(folder) + L"tavrane-share-clip.mp4";
    HANDLE made = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    expect(made != INVALID_HANDLE_VALUE, "the file to share is made");
    CloseHandle(made);
    error.clear();
    const bool shown = showShellShare(nullptr, file, error);
    expect(shown != !error.empty(), "sharing an existing file neither opens the sheet nor says why");
    std::printf("shell_share_smoke: %s\n", shown ? "the share sheet opened" : "no share sheet here");
    DeleteFileW(file.c_str());
    CoUninitialize();
    return smoke::finish();
}
