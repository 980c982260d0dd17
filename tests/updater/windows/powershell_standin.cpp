// Stands for Windows PowerShell when the update installer is tried under wine: records how it was
// started (its own path, its command line, the update's path variables) into the file named by
// STANDIN_RECORD, makes the staging folder as unpacking would, waits STANDIN_SLEEP_MS and ends
// with the exit code STANDIN_EXIT. Without STANDIN_RECORD it only waits and ends.

#include <windows.h>

#include <string>

namespace {

std::wstring variable(const wchar_t* name) {
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    return length > 0 && length < 32768 ? std::wstring(value, length) : std::wstring();
}

std::string utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

int wmain() {
    const std::wstring sleep = variable(L"STANDIN_SLEEP_MS");
    if (!sleep.empty()) {
        Sleep(static_cast<DWORD>(_wtoi(sleep.c_str())));
    }
    const std::wstring record = variable(L"STANDIN_RECORD");
    if (record.empty()) {
        return 0;
    }
    wchar_t self[MAX_PATH];
    const DWORD selfLength = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring lines = L"program=" + std::wstring(self, selfLength) + L"\n";
    lines += L"commandline=" + std::wstring(GetCommandLineW()) + L"\n";
    for (const wchar_t* name : {L"TAVRANE_UPDATE_STAGE", L"TAVRANE_UPDATE_PACKAGE", L"TAVRANE_UPDATE_SHA256",
                                L"TAVRANE_UPDATE_TARGET", L"TAVRANE_UPDATE_RESTART"}) {
        lines += std::wstring(name) + L"=" + variable(name) + L"\n";
    }
    // What unpacking leaves in the staging folder.
    const std::wstring stage = variable(L"TAVRANE_UPDATE_STAGE");
    CreateDirectoryW(stage.c_str(), nullptr);
    HANDLE unpacked = CreateFileW((stage + L"\\Tavrane.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(unpacked);

    HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 98;
    }
    const std::string bytes = utf8(lines);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return _wtoi(variable(L"STANDIN_EXIT").c_str());
}
