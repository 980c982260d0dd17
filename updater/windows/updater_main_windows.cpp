// The update installer on Windows: a program without a window, started by the application (a
// copy of it, outside the installation) with --package, --sha256, --target, --pid and --restart.
// It waits for the application to end, has Windows PowerShell check a copy of the package in a
// staging folder against the digest, unpack it, copy it over the installation and start the
// application again, and removes the staging folder.
// Ends with 0 on success; every failure ends with one message box (and the same line on standard
// error, when there is one) and exit code 1.

#include "core/install_request.h"
#include "core/updater_messages.h"
#include "core/zip_entry_names.h"
#include "powershell_install.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr DWORD applicationWaitMs = 120000;

std::wstring wide(const char* ascii) {
    return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

int fail(const char* message) {
    HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    if (standardError && standardError != INVALID_HANDLE_VALUE) {
        const std::string line = std::string(updater_messages::title) + ": " + message + "\n";
        DWORD written = 0;
        WriteFile(standardError, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    MessageBoxW(nullptr, wide(message).c_str(), wide(updater_messages::title).c_str(), MB_OK | MB_ICONERROR);
    return 1;
}

// The user's temporary folder; empty when Windows gives none.
std::wstring temporaryFolder() {
    std::wstring buffer(MAX_PATH + 1, L'\0');
    DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length > buffer.size()) {
        // Longer than the usual limit: ask again with room for it.
        buffer.assign(length, L'\0');
        length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    buffer.resize(length < buffer.size() ? length : 0);
    return buffer;
}

// Windows PowerShell in the system folder, by its full path: a program of that name in the
// installer's own or current folder is never run instead.
std::wstring powerShellPath() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0 || length >= folder.size()) {
        return {};
    }
    folder.resize(length);
    return folder + L"\\WindowsPowerShell\\v1.0\\powershell.exe";
}

bool packageStaysInItsFolder(const fs::path& package) {
    const auto names = zip_entry_names::read(package);
    return names && std::none_of(names->begin(), names->end(), zip_entry_names::leavesFolder);
}

// Waits for the application; false when it is still running after the limit.
bool applicationEnded(std::uint32_t processId) {
    if (processId == 0) {
        return true;
    }
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (!process) {
        return true;  // already gone
    }
    const DWORD waited = WaitForSingleObject(process, applicationWaitMs);
    CloseHandle(process);
    return waited != WAIT_TIMEOUT;
}

void removeFolder(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Runs PowerShell to the end; its exit code, or none when it could not be started.
std::optional<DWORD> runPowerShell() {
    const std::wstring program = powerShellPath();
    std::wstring commandLine = powershell_install::commandLine(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    if (program.empty() || !CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                           CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started)) {
        return std::nullopt;
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exitCode = 1;
    if (!GetExitCodeProcess(started.hProcess, &exitCode)) {
        exitCode = 1;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return exitCode;
}

int install() {
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split) {
        return fail(updater_messages::unreadableArguments);
    }
    const std::vector<std::wstring> items(split, split + count);
    LocalFree(split);

    const auto checked = install_request::read(items);
    if (const auto* refusal = std::get_if<install_request::Refusal>(&checked)) {
        return fail(refusal->message);
    }
    const auto& request = std::get<install_request::InstallRequest>(checked);
    if (!packageStaysInItsFolder(request.package)) {
        return fail(updater_messages::invalidPackage);
    }
    if (!applicationEnded(request.processId)) {
        return fail(updater_messages::applicationStillRunning);
    }
    const std::wstring temporary = temporaryFolder();
    if (temporary.empty()) {
        return fail(updater_messages::noTemporaryFolder);
    }
    // In the user's own temporary folder, which other users cannot enter; a folder left by an
    // earlier run of the same process id is cleared first.
    const fs::path staging = fs::path(temporary) / (L"Tavrane-install-" + std::to_wstring(GetCurrentProcessId()));
    removeFolder(staging);
    const std::wstring digest(request.sha256.begin(), request.sha256.end());
    for (const auto& [name, value] : powershell_install::pathVariables(
             staging.native(), request.package.native(), digest, request.target.native(), request.restart.native())) {
        SetEnvironmentVariableW(name.c_str(), value.c_str());
    }
    const std::optional<DWORD> exitCode = runPowerShell();
    removeFolder(staging);
    if (!exitCode) {
        return fail(updater_messages::installerNotStarted);
    }
    if (*exitCode == DWORD(powershell_install::packageChangedExitCode)) {
        return fail(updater_messages::packageChanged);
    }
    return *exitCode == 0 ? 0 : fail(updater_messages::installFailed);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        return install();
    } catch (...) {
        // Out of memory or a path the file system calls could not take.
        return fail(updater_messages::installFailed);
    }
}
