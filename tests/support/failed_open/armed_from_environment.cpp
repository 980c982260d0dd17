// The fault of a program started with the taken-over open functions preloaded (LD_PRELOAD):
// TAVRANE_FAILED_OPEN_PATH names the file, TAVRANE_FAILED_OPEN_NTH which of its opens fails
// (1 when not set) and TAVRANE_FAILED_OPEN_ERRNO with which error number (EMFILE when not set).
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
    const char* path = std::getenv("TAVRANE_FAILED_OPEN_PATH");
    if (path && *path) {
        failed_open::arm(path, numberFrom("TAVRANE_FAILED_OPEN_ERRNO", EMFILE),
                         numberFrom("TAVRANE_FAILED_OPEN_NTH", 1));
    }
    unsetenv("LD_PRELOAD");
}

}  // namespace
