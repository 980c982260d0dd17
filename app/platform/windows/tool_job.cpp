/*
 * Wraps the Windows job object calls behind plain results. The caller owns the handle from
 * create(), puts processes in with adopt(), and may end or count them while it keeps the handle
 * open.
 */
#include "tool_job.h"

namespace ToolJob {

HANDLE create() {
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (!job) {
        return nullptr;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // A job the limit could not be set on still ends its tools when asked, so it is kept.
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    return job;
}

bool adopt(HANDLE job, DWORD processId) {
    // Putting a process into a job requires exactly these two rights on it.
    HANDLE process = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, processId);
    if (!process) {
        return false;
    }
    // The job keeps its own hold on the process, so the handle opened here can be closed either
    // way.
    const bool adopted = ::AssignProcessToJobObject(job, process) != FALSE;
    ::CloseHandle(process);
    return adopted;
}

bool terminate(HANDLE job) {
    // The 1 becomes the exit code of the processes ended this way.
    return ::TerminateJobObject(job, 1) != FALSE;
}

std::optional<DWORD> activeProcesses(HANDLE job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!::QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof(accounting),
                                     nullptr)) {
        // Kept apart from 0, which would say that all tools have ended.
        return std::nullopt;
    }
    return accounting.ActiveProcesses;
}

}  // namespace ToolJob
