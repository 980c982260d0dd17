// The C library's opendir and readdir functions, taken over for a test: each goes on to the next
// definition (the C library's, or a sanitizer's in front of it), except for the listings of the
// folder that the fault names.
#include "failed_listing_fault.h"

#include <dirent.h>
#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <set>

namespace {

struct Fault {
    std::string path;
    int error = 0;
    bool atOpening = true;
    int failures = 0;
    // The streams of the folder opened since `arm`, each to fail at its first read.
    std::set<DIR*> opened;
};

std::mutex guard;
std::optional<Fault> fault;
// Read before the guard is taken: a listing while nothing is armed costs nothing more.
std::atomic<bool> armed{false};

// `path` without the separators it may end in, as callers name one folder in either form.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool names(const Fault& armedFault, const char* path) {
    return path != nullptr && withoutTrailingSeparators(path) == armedFault.path;
}

using OpenDirFunction = DIR* (*)(const char*);
using CloseDirFunction = int (*)(DIR*);
using ReadDirFunction = dirent* (*)(DIR*);
using ReadDir64Function = dirent64* (*)(DIR*);

// The error the read of `dir` fails with now; 0 when it goes through. A stream fails once: the
// read that failed ends its listing.
int readErrorFor(DIR* dir) {
    if (!armed.load()) {
        return 0;
    }
    const std::lock_guard lock(guard);
    if (!fault || fault->opened.erase(dir) == 0) {
        return 0;
    }
    ++fault->failures;
    return fault->error;
}

}  // namespace

namespace failed_listing {

void arm(const std::string& path, int error, bool atOpening) {
    const std::lock_guard lock(guard);
    fault = Fault{withoutTrailingSeparators(path), error, atOpening, 0, {}};
    armed = true;
}

void disarm() {
    const std::lock_guard lock(guard);
    armed = false;
    fault.reset();
}

int failures() {
    const std::lock_guard lock(guard);
    return fault ? fault->failures : 0;
}

}  // namespace failed_listing

// Defined by their symbols' names: the C library's header may call `readdir` what is
// `readdir64`. Qt lists folders through opendir and readdir64, the application's own listing
// through opendir and readdir.
extern "C" DIR* takenOverOpendir(const char* path) __asm__("opendir");
extern "C" int takenOverClosedir(DIR* dir) __asm__("closedir");
extern "C" dirent* takenOverReaddir(DIR* dir) __asm__("readdir");
extern "C" dirent64* takenOverReaddir64(DIR* dir) __asm__("readdir64");

extern "C" DIR* takenOverOpendir(const char* path) {
    static const auto next = reinterpret_cast<OpenDirFunction>(dlsym(RTLD_NEXT, "opendir"));
    if (armed.load()) {
        const std::lock_guard lock(guard);
        if (fault && names(*fault, path) && fault->atOpening) {
            ++fault->failures;
            errno = fault->error;
            return nullptr;
        }
    }
    DIR* dir = next(path);
    if (dir && armed.load()) {
        const std::lock_guard lock(guard);
        if (fault && names(*fault, path) && !fault->atOpening) {
            fault->opened.insert(dir);
        }
    }
    return dir;
}

// A stream closed unread is forgotten: the next one opened may get its address.
extern "C" int takenOverClosedir(DIR* dir) {
    static const auto next = reinterpret_cast<CloseDirFunction>(dlsym(RTLD_NEXT, "closedir"));
    if (armed.load()) {
        const std::lock_guard lock(guard);
        if (fault) {
            fault->opened.erase(dir);
        }
    }
    return next(dir);
}

extern "C" dirent* takenOverReaddir(DIR* dir) {
    static const auto next = reinterpret_cast<ReadDirFunction>(dlsym(RTLD_NEXT, "readdir"));
    if (const int error = readErrorFor(dir)) {
        errno = error;
        return nullptr;
    }
    return next(dir);
}

extern "C" dirent64* takenOverReaddir64(DIR* dir) {
    static const auto next = reinterpret_cast<ReadDir64Function>(dlsym(RTLD_NEXT, "readdir64"));
    if (const int error = readErrorFor(dir)) {
        errno = error;
        return nullptr;
    }
    return next(dir);
}
