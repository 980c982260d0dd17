// The C library's open functions, taken over for a test: each goes on to the next definition
// (the C library's, or a sanitizer's in front of it), except for the one open of the file that
// the fault names. Built into a test program (FailedOpen) or into a library the program is
// started with (LD_PRELOAD, armed from its environment).
#include "failed_open_fault.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <optional>

namespace {

struct Fault {
    std::string path;
    int error = 0;
    int nth = 0;
    int seen = 0;
};

std::mutex guard;
std::optional<Fault> fault;
// Read before the guard is taken: an open while nothing is armed costs nothing more.
std::atomic<bool> armed{false};

// The error the open of `path` fails with now; 0 when it goes through.
int errorFor(const char* path) {
    if (!armed.load() || path == nullptr) {
        return 0;
    }
    const std::lock_guard lock(guard);
    if (!fault || fault->path != path) {
        return 0;
    }
    ++fault->seen;
    return fault->seen == fault->nth ? fault->error : 0;
}

using OpenFunction = int (*)(const char*, int, ...);

// Opens `path` through `next`, the definition after this one, unless the fault names this open.
// The mode follows the flags only when they create a file.
int openUnlessFailed(OpenFunction next, const char* path, int flags, va_list arguments) {
    const mode_t mode = __OPEN_NEEDS_MODE(flags) ? va_arg(arguments, mode_t) : 0;
    if (const int error = errorFor(path)) {
        errno = error;
        return -1;
    }
    return next(path, flags, mode);
}

}  // namespace

namespace failed_open {

void arm(const std::string& path, int error, int nth) {
    const std::lock_guard lock(guard);
    fault = Fault{path, error, nth, 0};
    armed = true;
}

void disarm() {
    const std::lock_guard lock(guard);
    armed = false;
    fault.reset();
}

int opens() {
    const std::lock_guard lock(guard);
    return fault ? fault->seen : 0;
}

}  // namespace failed_open

// Defined by their symbols' names: the C library's header may call `open` what is `open64`. Qt
// opens files through open64, the application's own checked read through open.
extern "C" int takenOverOpen(const char* path, int flags, ...) __asm__("open");
extern "C" int takenOverOpen64(const char* path, int flags, ...) __asm__("open64");

extern "C" int takenOverOpen(const char* path, int flags, ...) {
    static const auto next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    va_list arguments;
    va_start(arguments, flags);
    const int result = openUnlessFailed(next, path, flags, arguments);
    va_end(arguments);
    return result;
}

extern "C" int takenOverOpen64(const char* path, int flags, ...) {
    static const auto next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open64"));
    va_list arguments;
    va_start(arguments, flags);
    const int result = openUnlessFailed(next, path, flags, arguments);
    va_end(arguments);
    return result;
}
