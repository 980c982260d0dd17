// Tries the job that holds a download's tools under wine (or on Windows): a holder puts a tool in
// the job, the tool starts a tool of its own, and the holder then dies as a crash ends it, closes
// the job, or ends the job as a cancel does. Both tools must be gone within seconds each time,
// also while the holder still runs. Prints one line per failed expectation; exit code 0 when all
// hold.
//
// The program plays every part, by its first argument: none (the try), "holder", "tool" and
// "grandchild". The holder and the tool say the ids of what they started on their standard
// output, which the try reads; the try then tells the holder on its standard input what to do.

#include "smoke_expectations.h"
#include "tool_job.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using smoke::expect;

namespace {

std::wstring ownPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Starts this program again in `part`. Suspended when asked, so that it does nothing before it
// is put in a job; handles marked inheritable (the standard ones) go to it when `inherit`.
bool startPart(const wchar_t* part, bool suspended, bool inherit, PROCESS_INFORMATION& started) {
    std::wstring command = L"\"" + ownPath() + L"\" " + part;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    started = {};
    return CreateProcessW(nullptr, command.data(), nullptr, nullptr, inherit ? TRUE : FALSE,
                          suspended ? CREATE_SUSPENDED : 0, nullptr, nullptr, &startup, &started) != FALSE;
}

// Writes one line to the standard output unbuffered: the C library's buffered stream, once the
// holder has read its standard input, kept later lines back under wine.
void sayLine(const std::string& line) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void say(const char* what, DWORD id) {
    sayLine(std::string(what) + " " + std::to_string(id) + "\n");
}

// A tool that runs until it is ended.
int grandchild() {
    Sleep(INFINITE);
    return 0;
}

// A tool that starts another one, says its id, and runs until it is ended.
int tool() {
    PROCESS_INFORMATION started;
    if (!startPart(L"grandchild", false, false, started)) {
        return 2;
    }
    say("grandchild", started.dwProcessId);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    Sleep(INFINITE);
    return 0;
}

// Puts the tool in a job before it runs, says its id, and waits for the try's word: "crash" ends
// the holder as a crash does (the system closes its handles), "close" closes the job's handle,
// "terminate" ends the job; the holder answers "done" and, but for a crash, waits to be ended.
int holder() {
    HANDLE job = ToolJob::create();
    PROCESS_INFORMATION started;
    if (!job || !startPart(L"tool", true, true, started)) {
        return 2;
    }
    if (!ToolJob::adopt(job, started.dwProcessId)) {
        TerminateProcess(started.hProcess, 2);
        return 2;
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    say("tool", started.dwProcessId);
    char word[32] = {};
    if (!std::fgets(word, sizeof(word), stdin)) {
        return 2;
    }
    if (std::strncmp(word, "crash", 5) == 0) {
        TerminateProcess(GetCurrentProcess(), 3);
    } else if (std::strncmp(word, "close", 5) == 0) {
        CloseHandle(job);
    } else if (std::strncmp(word, "terminate", 9) == 0) {
        ToolJob::terminate(job);
    }
    sayLine("done\n");
    Sleep(INFINITE);
    return 0;
}

// The holder as the try sees it: its process, the pipes to and from it, what it has said.
struct Holder {
    PROCESS_INFORMATION process{};
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    std::string heard;

    bool start() {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE childInput = nullptr;
        HANDLE childOutput = nullptr;
        if (!CreatePipe(&childInput, &input, &inheritable, 0) || !CreatePipe(&output, &childOutput, &inheritable, 0)) {
            return false;
        }
        SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
        std::wstring command = L"\"" + ownPath() + L"\" holder";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childInput;
        startup.hStdOutput = childOutput;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        const bool made = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                         &process) != FALSE;
        CloseHandle(childInput);
        CloseHandle(childOutput);
        return made;
    }
    // The id said after `what`, reading on until it comes; 0 when the output ends first.
    DWORD idOf(const char* what) {
        const std::string key = std::string("\n") + what + " ";
        for (;;) {
            const std::string text = "\n" + heard;
            const size_t at = text.find(key);
            if (at != std::string::npos && text.find('\n', at + key.size()) != std::string::npos) {
                return static_cast<DWORD>(std::strtoul(text.c_str() + at + key.size(), nullptr, 10));
            }
            if (!readMore()) {
                return 0;
            }
        }
    }
    bool saidDone() {
        while (heard.find("done\n") == std::string::npos) {
            if (!readMore()) {
                return false;
            }
        }
        return true;
    }
    bool readMore() {
        char buffer[256];
        DWORD read = 0;
        if (!ReadFile(output, buffer, sizeof(buffer), &read, nullptr) || read == 0) {
            return false;
        }
        heard.append(buffer, read);
        return true;
    }
    void tell(const char* word) {
        const std::string line = std::string(word) + "\n";
        DWORD written = 0;
        WriteFile(input, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    ~Holder() {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 0);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        CloseHandle(input);
        CloseHandle(output);
    }
};

// Whether the process ends within the limit; a process that cannot be opened is gone already.
bool ends(HANDLE process) {
    return !process || WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
}

bool runs(HANDLE process) {
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// One round: the holder starts the tool, the tool its own, and the holder is told `word`.
void tryEnd(const char* word, const char* what) {
    Holder holder;
    expect(holder.start(), "the holder starts");
    const DWORD toolId = holder.idOf("tool");
    const DWORD grandchildId = holder.idOf("grandchild");
    expect(toolId != 0 && grandchildId != 0, "the holder and the tool say what they started");
    // Opened while they surely run, so that an id the system gives anew later is never mistaken.
    HANDLE tool = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, toolId);
    HANDLE grandchild = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, grandchildId);
    expect(runs(tool) && runs(grandchild), "the tool and its own tool run before the holder lets go");
    holder.tell(word);
    if (std::strcmp(word, "crash") == 0) {
        expect(ends(holder.process.hProcess), "the holder did not crash");
    } else {
        expect(holder.saidDone(), "the holder did not do as told");
        expect(runs(holder.process.hProcess), "the holder ended");
    }
    const bool toolEnded = ends(tool);
    const bool grandchildEnded = ends(grandchild);
    if (!toolEnded || !grandchildEnded) {
        std::fprintf(stderr, "tool_job_smoke: after the holder's %s: the tool %s, its own tool %s\n", what,
                     toolEnded ? "ended" : "still runs", grandchildEnded ? "ended" : "still runs");
    }
    expect(toolEnded, "the tool outlived the job");
    expect(grandchildEnded, "the tool's own tool outlived the job");
    for (HANDLE left : {tool, grandchild}) {
        if (left) {
            TerminateProcess(left, 0);
            CloseHandle(left);
        }
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    smoke::programName() = "tool_job_smoke";
    const std::wstring part = argc > 1 ? argv[1] : L"";
    if (part == L"holder") {
        return holder();
    }
    if (part == L"tool") {
        return tool();
    }
    if (part == L"grandchild") {
        return grandchild();
    }
    tryEnd("crash", "crash");
    tryEnd("close", "closing of the job");
    tryEnd("terminate", "end of the job");
    return smoke::finish();
}
