// The fault of a program started with the taken-over C library functions preloaded
// (LD_PRELOAD). TAVRANE_FAILED_OPEN_PATH names the file whose open fails:
// TAVRANE_FAILED_OPEN_NTH which of its opens (1 when not set), TAVRANE_FAILED_OPEN_ERRNO with
// which error number (EMFILE when not set). Or TAVRANE_FAILED_CHECK_PATH names the file whose
// check (access, stat, statx) fails: TAVRANE_FAILED_CHECK_NTH which (1 when not set),
// TAVRANE_FAILED_CHECK_ERRNO with which error number (EIO when not set), and
// TAVRANE_FAILED_CHECK_LASTING=1 every check from that one on.
// The fault is the program's alone: the children it starts do not inherit the preload.
#include "failed_open_fault.h"

#include <cerrno>
#include <cstdlib>

namespace {

int numberFrom(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

__attribute__((constructor)) void armFromEnvironment() {
    const char* opened = std::getenv("TAVRANE_FAILED_OPEN_PATH");
    const char* checked = std::getenv("TAVRANE_FAILED_CHECK_PATH");
    if (opened && *opened) {
        failed_open::arm(opened, numberFrom("TAVRANE_FAILED_OPEN_ERRNO", EMFILE),
                         numberFrom("TAVRANE_FAILED_OPEN_NTH", 1));
    } else if (checked && *checked) {
        failed_open::arm(checked, numberFrom("TAVRANE_FAILED_CHECK_ERRNO", EIO),
                         numberFrom("TAVRANE_FAILED_CHECK_NTH", 1), failed_open::Calls::checks,
                         numberFrom("TAVRANE_FAILED_CHECK_LASTING", 0) != 0);
    }
    unsetenv("LD_PRELOAD");
}

}  // namespace
