#pragma once

#include <QString>

namespace test_support {

// For as long as this lives, the `nth` open of the file at `path` from now on fails with `error`
// (EMFILE, EIO, EACCES), as when a busy program runs out of descriptors at that moment or the
// disk fails that one read; every other open goes through. Unlike NoFreeFileDescriptors, what
// follows the failed open (a write beside the file, say) finds descriptors as usual.
//
// It works by taking the place of the C library's open functions in the whole test program:
// only programs that build tests/support/failed_open/failed_open.cpp in (tavrane_failed_open in
// tests/CMakeLists.txt) have it. One fault at a time, of this kind or of FailedCheck's.
class FailedOpen {
public:
    FailedOpen(const QString& path, int error, int nth = 1);
    ~FailedOpen();
    FailedOpen(const FailedOpen&) = delete;
    FailedOpen& operator=(const FailedOpen&) = delete;

    // The opens of the file seen so far, the failed one included.
    int opens() const;
};

// For as long as this lives, the checks of whether the file at `path` is there (access, stat and
// statx, as QFile::exists and QFileInfo make them) fail with `error` (EIO, ENOMEM, ELOOP), as on
// a failing disk: the `nth` check from now on, and with `Lasting::yes` every check after it too.
// Opens go through. Built as FailedOpen is, which it excludes while it lives.
class FailedCheck {
public:
    enum class Lasting { no, yes };

    FailedCheck(const QString& path, int error, int nth = 1, Lasting lasting = Lasting::no);
    ~FailedCheck();
    FailedCheck(const FailedCheck&) = delete;
    FailedCheck& operator=(const FailedCheck&) = delete;

    // The checks of the file seen so far, the failed ones included.
    int checks() const;
};

}  // namespace test_support
