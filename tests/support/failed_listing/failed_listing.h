#pragma once

#include <QString>

namespace test_support {

// For as long as this lives, every listing of the folder at `path` fails with `error` (EIO,
// EMFILE, EACCES): at its opening (opendir), or, with Stage::reading, at its first read of the
// entries after the folder opened (getdents, as a failing disk answers). Every other folder lists
// as usual, and the folder's files still open. The tests run as root here, so a folder's mode
// alone cannot make its listing fail.
//
// It works by taking the place of the C library's opendir and readdir functions in the whole
// test program: only programs that build tests/support/failed_listing in
// (tavrane_failed_listing in tests/CMakeLists.txt) have it. One at a time.
class FailedListing {
public:
    enum class Stage { opening, reading };

    FailedListing(const QString& path, int error, Stage stage = Stage::opening);
    ~FailedListing();
    FailedListing(const FailedListing&) = delete;
    FailedListing& operator=(const FailedListing&) = delete;

    // The listings of the folder that failed so far.
    int failures() const;
};

}  // namespace test_support
