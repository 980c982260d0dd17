// The tree is a job object: the tool is put in it as soon as it runs, and every process it starts
// afterwards belongs to the job too. Windowless console tools have no request to end that they
// would honour, so asking the tree to end ends it.
#include "platform/child_process_tree.h"

#include <windows.h>

void ChildProcessTree::systemPrepare() {
    _job = ::CreateJobObjectW(nullptr, nullptr);
}

void ChildProcessTree::systemAdopt() {
    if (!_job) {
        return;
    }
    const DWORD pid = static_cast<DWORD>(_process.processId());
    if (pid == 0) {
        return;
    }
    HANDLE handle = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, pid);
    if (!handle) {
        return;
    }
    if (!::AssignProcessToJobObject(static_cast<HANDLE>(_job), handle)) {
        // Without the job only the tool itself can be ended.
        ::CloseHandle(static_cast<HANDLE>(_job));
        _job = nullptr;
    }
    ::CloseHandle(handle);
}

void ChildProcessTree::systemAskToEnd() {
    systemKill();
}

void ChildProcessTree::systemKill() {
    if (!_job || !::TerminateJobObject(static_cast<HANDLE>(_job), 1)) {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
        }
    }
}

bool ChildProcessTree::systemIsGone() const {
    if (_job) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (::QueryInformationJobObject(static_cast<HANDLE>(_job), JobObjectBasicAccountingInformation, &accounting,
                                        sizeof(accounting), nullptr)) {
            return accounting.ActiveProcesses == 0 && _process.state() == QProcess::NotRunning;
        }
    }
    return _process.state() == QProcess::NotRunning;
}

void ChildProcessTree::systemRelease() {
    // Closing the job leaves its processes running; a tree is ended only when asked to.
    if (_job) {
        ::CloseHandle(static_cast<HANDLE>(_job));
        _job = nullptr;
    }
}
