// Tries the Windows update installer under wine (or on Windows) with a stand-in for PowerShell
// placed where Windows keeps PowerShell: each check of the command line with its message and exit
// code, the wait for the application, how PowerShell is started (by its full path, with the paths
// as environment variables, never as script text), the staging folder removed afterwards, and a
// failed PowerShell reported. Prints one line per failed expectation; exit code 0 when all hold.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void expect(bool holds, const std::string& what) {
    if (!holds) {
        ++failures;
        std::fprintf(stderr, "updater_smoke: FAILED: %s\n", what.c_str());
    }
}

std::string utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring characters(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), characters.data(), size);
    return characters;
}

std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring ownFolder() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return folderOf(std::wstring(self, length));
}

std::wstring systemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length);
}

std::wstring temporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    return std::wstring(folder, length);
}

void writeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string readFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return bytes;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A staging folder that PowerShell was told of and that is gone again.
bool removedStage(const std::string& stage) {
    return !stage.empty() && !exists(wide(stage));
}

void put16(std::string& bytes, unsigned value) {
    bytes.push_back(static_cast<char>(value & 0xff));
    bytes.push_back(static_cast<char>((value >> 8) & 0xff));
}

void put32(std::string& bytes, unsigned long value) {
    put16(bytes, value & 0xffff);
    put16(bytes, (value >> 16) & 0xffff);
}

// A ZIP archive of empty stored entries with these names: enough for the installer's checks (the
// stand-in unpacks nothing).
std::string zipOf(const std::vector<std::string>& names) {
    std::string archive;
    std::string directory;
    for (const std::string& name : names) {
        const unsigned long offset = archive.size();
        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, 0);
        put16(archive, 0);  // stored
        put32(archive, 0);  // time, date
        put32(archive, 0);  // CRC-32
        put32(archive, 0);
        put32(archive, 0);
        put16(archive, static_cast<unsigned>(name.size()));
        put16(archive, 0);
        archive += name;
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, 0);
        put32(directory, 0);
        put32(directory, 0);
        put16(directory, static_cast<unsigned>(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    const unsigned long directoryOffset = archive.size();
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<unsigned>(names.size()));
    put16(archive, static_cast<unsigned>(names.size()));
    put32(archive, directory.size());
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

struct Finished {
    DWORD exitCode = 0xffffffff;
    std::string standardError;
    DWORD elapsedMs = 0;
};

// Runs a program from `folder` (also its current folder) with the command line `arguments`.
Finished run(const std::wstring& program, const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inheritable, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = writeEnd;
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION started{};
    Finished finished;
    const DWORD start = GetTickCount();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folderOf(program).c_str(), &startup, &started)) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return finished;
    }
    CloseHandle(writeEnd);
    // The one line it may write fits the pipe, so it is read once the program has ended; a
    // program that hangs (a message box waiting for a click) is ended after a minute.
    if (WaitForSingleObject(started.hProcess, 60000) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "updater_smoke: the program hung and was ended\n");
        TerminateProcess(started.hProcess, 0xdead);
        WaitForSingleObject(started.hProcess, INFINITE);
    }
    char buffer[1024];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        finished.standardError.append(buffer, read);
    }
    CloseHandle(readEnd);
    finished.elapsedMs = GetTickCount() - start;
    GetExitCodeProcess(started.hProcess, &finished.exitCode);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return finished;
}

// One argument in double quotes; trailing backslashes are doubled so that they do not escape the
// closing quote.
std::wstring quoted(const std::wstring& text) {
    std::wstring tail;
    for (auto c = text.rbegin(); c != text.rend() && *c == L'\\'; ++c) {
        tail += L'\\';
    }
    return L"\"" + text + tail + L"\"";
}

std::string message(const char* text) {
    return std::string("Tavrane updater: ") + text + "\n";
}

// The value of `name=` in a record, or empty.
std::string recorded(const std::string& record, const std::string& name) {
    const std::size_t at = record.find("\n" + name + "=");
    const std::size_t start = record.rfind(name + "=", 0) == 0 ? 0 : at == std::string::npos ? at : at + 1;
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t valueStart = start + name.size() + 1;
    return record.substr(valueStart, record.find('\n', valueStart) - valueStart);
}

}  // namespace

int wmain() {
    const std::wstring work = temporaryFolder() + L"tavrane-updater-smoke";
    const std::wstring bin = work + L"\\bin";
    const std::wstring updater = bin + L"\\updater.exe";
    const std::wstring record = work + L"\\record.txt";
    CreateDirectoryW(work.c_str(), nullptr);
    CreateDirectoryW(bin.c_str(), nullptr);
    DeleteFileW(record.c_str());  // from an earlier try
    CopyFileW((ownFolder() + L"\\updater.exe").c_str(), updater.c_str(), FALSE);
    // The stand-in where Windows keeps PowerShell, and a decoy of the same name beside the
    // installer, which must never run.
    const std::wstring powerShellFolder = systemFolder() + L"\\WindowsPowerShell\\v1.0";
    CreateDirectoryW((systemFolder() + L"\\WindowsPowerShell").c_str(), nullptr);
    CreateDirectoryW(powerShellFolder.c_str(), nullptr);
    const std::wstring standIn = ownFolder() + L"\\powershell_standin.exe";
    expect(CopyFileW(standIn.c_str(), (powerShellFolder + L"\\powershell.exe").c_str(), FALSE) != 0,
           "the stand-in could not be put in place of PowerShell");
    CopyFileW(standIn.c_str(), (bin + L"\\powershell.exe").c_str(), FALSE);

    const std::wstring package = work + L"\\update.zip";
    writeFile(package, zipOf({"Tavrane.exe", "data/", "data/app.txt"}));
    const std::wstring upperPackage = work + L"\\UPDATE2.ZIP";
    writeFile(upperPackage, zipOf({"Tavrane.exe"}));
    const std::wstring climbing = work + L"\\climbing.zip";
    writeFile(climbing, zipOf({"Tavrane.exe", "data/../../evil.txt"}));
    const std::wstring oddFolder = work + L"\\it's $(calc) x";
    CreateDirectoryW(oddFolder.c_str(), nullptr);
    const std::wstring oddPackage = oddFolder + L"\\update.zip";
    writeFile(oddPackage, zipOf({"Tavrane.exe"}));
    const std::wstring target = work + L"\\install";
    const std::wstring restart = target + L"\\Tavrane.exe";
    SetEnvironmentVariableW(L"STANDIN_RECORD", record.c_str());

    // PowerShell checks the digest; the stand-in only records it.
    const std::wstring digest(64, L'a');
    const auto arguments = [&](const std::wstring& p, const std::wstring& t, const std::wstring& pid,
                               const std::wstring& r) {
        return L"--package " + quoted(p) + L" --sha256 " + digest + L" --target " + quoted(t) + L" --pid " + pid +
               L" --restart " + quoted(r);
    };

    // Refusals: message and exit code 1, PowerShell never started. (The checks themselves are
    // shared with Linux and tried there case by case; these are the ones Windows paths change.)
    struct Refusal {
        const char* what;
        std::wstring arguments;
        const char* message;
    };
    const std::vector<Refusal> refusals{
        {"--package as the last argument",
         L"--sha256 " + digest + L" --target " + quoted(target) + L" --pid 0 --restart " + quoted(restart) +
             L" --package",
         "The updater received incomplete arguments."},
        {"a package with an entry that climbs out", arguments(climbing, target, L"0", restart),
         "The downloaded update package is missing or invalid."},
        {"a drive root as target", arguments(package, L"C:\\", L"0", L"C:\\Tavrane.exe"),
         "The Tavrane installation folder is invalid."},
        {"a restart executable in a sibling folder", arguments(package, target, L"0", target + L"2\\Tavrane.exe"),
         "The restart executable is outside the Tavrane folder."},
    };
    for (const Refusal& refusal : refusals) {
        const Finished finished = run(updater, refusal.arguments);
        expect(finished.exitCode == 1, std::string(refusal.what) + ": exit code " + std::to_string(finished.exitCode));
        expect(finished.standardError == message(refusal.message),
               std::string(refusal.what) + ": message \"" + finished.standardError + "\"");
    }
    expect(!exists(record), "PowerShell was started for a refused command line");

    // An ended process (the decoy, run here with nothing to record) is not waited for; an upper-
    // case extension and a restart path in other letter case are accepted.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION ended{};
    std::wstring endedCommand = quoted(standIn);
    SetEnvironmentVariableW(L"STANDIN_RECORD", nullptr);
    CreateProcessW(standIn.c_str(), endedCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                   &ended);
    WaitForSingleObject(ended.hProcess, INFINITE);
    CloseHandle(ended.hThread);
    CloseHandle(ended.hProcess);
    SetEnvironmentVariableW(L"STANDIN_RECORD", record.c_str());
    std::wstring upperRestart = restart;
    CharUpperW(upperRestart.data());
    Finished finished = run(updater, arguments(upperPackage, target, std::to_wstring(ended.dwProcessId), upperRestart));
    expect(finished.exitCode == 0,
           "an accepted update: exit code " + std::to_string(finished.exitCode) + " " + finished.standardError);
    std::string installed = readFile(record);
    std::wstring expectedProgram = powerShellFolder + L"\\powershell.exe";
    expect(recorded(installed, "program") == utf8(expectedProgram),
           "PowerShell ran from " + recorded(installed, "program"));
    const std::string commandLine = recorded(installed, "commandline");
    expect(commandLine.find(" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command \"") !=
               std::string::npos,
           "command line: " + commandLine);
    expect(commandLine.find("$env:TAVRANE_UPDATE_PACKAGE") != std::string::npos &&
               commandLine.find(utf8(work)) == std::string::npos,
           "paths must reach PowerShell as variables, not as script text: " + commandLine);
    expect(recorded(installed, "TAVRANE_UPDATE_PACKAGE") == utf8(upperPackage),
           "package variable: " + recorded(installed, "TAVRANE_UPDATE_PACKAGE"));
    expect(recorded(installed, "TAVRANE_UPDATE_SHA256") == utf8(digest),
           "digest variable: " + recorded(installed, "TAVRANE_UPDATE_SHA256"));
    expect(recorded(installed, "TAVRANE_UPDATE_TARGET") == utf8(target),
           "target variable: " + recorded(installed, "TAVRANE_UPDATE_TARGET"));
    expect(recorded(installed, "TAVRANE_UPDATE_RESTART") == utf8(upperRestart),
           "restart variable: " + recorded(installed, "TAVRANE_UPDATE_RESTART"));
    const std::string stage = recorded(installed, "TAVRANE_UPDATE_STAGE");
    expect(stage.rfind(utf8(temporaryFolder()) + "Tavrane-install-", 0) == 0, "staging folder: " + stage);
    expect(removedStage(stage), "the staging folder was left behind: " + stage);

    // Paths with apostrophes, $(...) and quotes reach PowerShell intact.
    DeleteFileW(record.c_str());
    finished = run(updater, arguments(oddPackage, target, L"0", restart));
    installed = readFile(record);
    expect(finished.exitCode == 0, "an odd package path: exit code " + std::to_string(finished.exitCode));
    expect(recorded(installed, "TAVRANE_UPDATE_PACKAGE") == utf8(oddPackage),
           "odd package variable: " + recorded(installed, "TAVRANE_UPDATE_PACKAGE"));

    // The installer waits for the application's process to end.
    PROCESS_INFORMATION application{};
    std::wstring applicationCommand = quoted(standIn);
    SetEnvironmentVariableW(L"STANDIN_RECORD", nullptr);
    SetEnvironmentVariableW(L"STANDIN_SLEEP_MS", L"1000");
    CreateProcessW(standIn.c_str(), applicationCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                   &application);
    SetEnvironmentVariableW(L"STANDIN_SLEEP_MS", nullptr);
    SetEnvironmentVariableW(L"STANDIN_RECORD", record.c_str());
    finished = run(updater, arguments(package, target, std::to_wstring(application.dwProcessId), restart));
    expect(finished.exitCode == 0 && finished.elapsedMs >= 700, "waiting for the application: exit code " +
                                                                    std::to_string(finished.exitCode) + " after " +
                                                                    std::to_string(finished.elapsedMs) + " ms");
    CloseHandle(application.hThread);
    CloseHandle(application.hProcess);

    // A failing PowerShell is a failed installation, and its staging folder goes all the same.
    DeleteFileW(record.c_str());
    SetEnvironmentVariableW(L"STANDIN_EXIT", L"5");
    finished = run(updater, arguments(package, target, L"0", restart));
    SetEnvironmentVariableW(L"STANDIN_EXIT", nullptr);
    expect(finished.exitCode == 1, "a failing PowerShell: exit code " + std::to_string(finished.exitCode));
    expect(finished.standardError == message("The update could not be installed. Reopen Tavrane and try again."),
           "a failing PowerShell: message \"" + finished.standardError + "\"");
    const std::string failedStage = recorded(readFile(record), "TAVRANE_UPDATE_STAGE");
    expect(removedStage(failedStage), "the staging folder of a failed run was left behind: " + failedStage);

    if (failures == 0) {
        std::printf("updater_smoke: all checks passed\n");
    }
    return failures == 0 ? 0 : 1;
}
