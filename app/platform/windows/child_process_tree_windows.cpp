// The tree is a job object: the tool is put in it as soon as it runs, and every process it starts
// afterwards belongs to the job too. Windowless console tools have no request to end that they
// would honour, so asking the tree to end ends it. The job ends what is left of the tree when its
// handle closes: when the tree is released, as the group's watch does on Linux once the tool has
// ended, and when the program dies, however it dies.
#include "platform/child_process_tree.h"

#include "platform/windows/tool_job.h"

void ChildProcessTree::systemPrepare() {
    _job = ToolJob::create();
}

void ChildProcessTree::systemAdopt() {
    if (!_job) {
        return;
    }
    const DWORD pid = static_cast<DWORD>(_process.processId());
    if (pid != 0 && !ToolJob::adopt(static_cast<HANDLE>(_job), pid)) {
        // Without the job only the tool itself can be ended.
        systemRelease();
    }
}

void ChildProcessTree::systemAskToEnd() {
    systemKill();
}

void ChildProcessTree::systemKill() {
    if (!_job || !ToolJob::terminate(static_cast<HANDLE>(_job))) {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
        }
    }
}

bool ChildProcessTree::systemIsGone() const {
    if (_job) {
        if (const std::optional<DWORD> running = ToolJob::activeProcesses(static_cast<HANDLE>(_job))) {
            return *running == 0 && _process.state() == QProcess::NotRunning;
        }
    }
    return _process.state() == QProcess::NotRunning;
}

void ChildProcessTree::systemRelease() {
    if (_job) {
        ::CloseHandle(static_cast<HANDLE>(_job));
        _job = nullptr;
    }
}
