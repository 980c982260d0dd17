// The C library's open and check functions, taken over for a test: each goes on to the next
// definition (the C library's, or a sanitizer's in front of it), except for the call on the file
// that the fault names. Built into a test program (FailedOpen, FailedCheck) or into a library the
// program is started with (LD_PRELOAD, armed from its environment).
#include "failed_open_fault.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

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
    failed_open::Calls calls = failed_open::Calls::opens;
    bool lasting = false;
    int seen = 0;
};

std::mutex guard;
std::optional<Fault> fault;
// Read before the guard is taken: a call while nothing is armed costs nothing more.
std::atomic<bool> armed{false};

// The error a call of the kind `calls` on `path` fails with now; 0 when it goes through.
int errorFor(const char* path, failed_open::Calls calls) {
    if (!armed.load() || path == nullptr) {
        return 0;
    }
    const std::lock_guard lock(guard);
    if (!fault || fault->calls != calls || fault->path != path) {
        return 0;
    }
    ++fault->seen;
    const bool fails = fault->lasting ? fault->seen >= fault->nth : fault->seen == fault->nth;
    return fails ? fault->error : 0;
}

// Sets errno and gives -1 when the fault names this call; 0 when it goes through.
int failedCheck(const char* path) {
    if (const int error = errorFor(path, failed_open::Calls::checks)) {
        errno = error;
        return -1;
    }
    return 0;
}

// The definition after this one of the C library function `name`.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using OpenFunction = int (*)(const char*, int, ...);

// Opens `path` through `following`, the definition after this one, unless the fault names this
// open. The mode follows the flags only when they create a file.
int openUnlessFailed(OpenFunction following, const char* path, int flags, va_list arguments) {
    const mode_t mode = __OPEN_NEEDS_MODE(flags) ? va_arg(arguments, mode_t) : 0;
    if (const int error = errorFor(path, failed_open::Calls::opens)) {
        errno = error;
        return -1;
    }
    return following(path, flags, mode);
}

}  // namespace

namespace failed_open {

void arm(const std::string& path, int error, int nth, Calls calls, bool lasting) {
    const std::lock_guard lock(guard);
    fault = Fault{path, error, nth, calls, lasting, 0};
    armed = true;
}

void disarm() {
    const std::lock_guard lock(guard);
    armed = false;
    fault.reset();
}

int seen() {
    const std::lock_guard lock(guard);
    return fault ? fault->seen : 0;
}

}  // namespace failed_open

// Defined by their symbols' names: the C library's header may call `open` what is `open64`. Qt
// opens files through open64, the application's own checked read through open. Qt 6.4 checks a
// file through access (QFile::exists, QFileInfo::exists) and statx (a QFileInfo's questions),
// and at places through stat and stat64; faccessat is the same check from a folder.
extern "C" int takenOverOpen(const char* path, int flags, ...) __asm__("open");
extern "C" int takenOverOpen64(const char* path, int flags, ...) __asm__("open64");
extern "C" int takenOverAccess(const char* path, int mode) __asm__("access");
extern "C" int takenOverFaccessat(int folder, const char* path, int mode, int flags) __asm__("faccessat");
extern "C" int takenOverStat(const char* path, struct stat* status) __asm__("stat");
extern "C" int takenOverStat64(const char* path, struct stat64* status) __asm__("stat64");
extern "C" int takenOverStatx(int folder, const char* path, int flags, unsigned int mask,
                              struct statx* status) __asm__("statx");

extern "C" int takenOverOpen(const char* path, int flags, ...) {
    static const auto following = next<OpenFunction>("open");
    va_list arguments;
    va_start(arguments, flags);
    const int result = openUnlessFailed(following, path, flags, arguments);
    va_end(arguments);
    return result;
}

extern "C" int takenOverOpen64(const char* path, int flags, ...) {
    static const auto following = next<OpenFunction>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const int result = openUnlessFailed(following, path, flags, arguments);
    va_end(arguments);
    return result;
}

extern "C" int takenOverAccess(const char* path, int mode) {
    static const auto following = next<int (*)(const char*, int)>("access");
    return failedCheck(path) != 0 ? -1 : following(path, mode);
}

extern "C" int takenOverFaccessat(int folder, const char* path, int mode, int flags) {
    static const auto following = next<int (*)(int, const char*, int, int)>("faccessat");
    return failedCheck(path) != 0 ? -1 : following(folder, path, mode, flags);
}

extern "C" int takenOverStat(const char* path, struct stat* status) {
    static const auto following = next<int (*)(const char*, struct stat*)>("stat");
    return failedCheck(path) != 0 ? -1 : following(path, status);
}

extern "C" int takenOverStat64(const char* path, struct stat64* status) {
    static const auto following = next<int (*)(const char*, struct stat64*)>("stat64");
    return failedCheck(path) != 0 ? -1 : following(path, status);
}

extern "C" int takenOverStatx(int folder, const char* path, int flags, unsigned int mask, struct statx* status) {
    static const auto following = next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    return failedCheck(path) != 0 ? -1 : following(folder, path, flags, mask, status);
}
