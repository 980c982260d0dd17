/*
 * Tries the parent's console first; only a newly allocated one has both output streams reopened on
 * it.
 */
#include "console_attachment.h"

#include <windows.h>

#include <io.h>
#include <cstdio>
#include <ios>

namespace {

void reopenOnConsole(FILE* stream, int descriptor) {
    if (!std::freopen("CONOUT$", "w", stream)) {
        _dup2(_fileno(stdout), descriptor);
    }
}

}  // namespace

void attachConsole() {
    // Evaluation order matters: AllocConsole runs only after attaching failed under a debugger.
    if (AttachConsole(ATTACH_PARENT_PROCESS) || !IsDebuggerPresent() || !AllocConsole()) {
        return;
    }
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios_base::sync_with_stdio();
}
