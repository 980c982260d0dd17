#pragma once

#include "support/missing_program.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// A small tmpfs mounted over a folder for one test, which the test fills to the last page: the
// writes of a store then meet a real full file system, which refuses them with ENOSPC as a
// full disk does, at whatever write or flush the bytes reach it.
//
// Mounting needs root, as in continuous integration; a developer without it runs the test
// program under `unshare --mount --map-root-user`, which gives it a mount namespace of its own.
class FullFileSystem {
public:
    static constexpr qint64 pageSize = 4096;

    // Mounts `bytes` of tmpfs over `folder`, which is made when missing and must be empty.
    explicit FullFileSystem(const QString& folder, qint64 bytes = 256 * 1024);
    // Unmounts it: whatever was written there goes with it.
    ~FullFileSystem();

    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    // Whether the tmpfs is mounted; failure() says why not.
    bool mounted() const { return _mounted; }
    QString failure() const { return _failure; }

    // Takes every free page but `sparePages` with a file of its own, so the next writes fail as
    // soon as they need more than that.
    void fill(qint64 sparePages = 0);
    // Gives the filled pages back.
    void makeRoom();
    // The bytes still free.
    qint64 freeBytes() const;

private:
    QString _folder;
    QString _filler;
    bool _mounted = false;
    QString _failure;
};

// Runs `write`, which must fail as a full disk makes it fail: with a FileSystemError whose
// message names the cause ("No space left on device"), not an unknown error.
void expectNoSpaceFailure(const std::function<void()>& write);

// Ends a test whose full file system could not be mounted: skipped on a developer's machine
// without root (see above), failed in continuous integration, where a skip would hide it.
#define END_WITHOUT_FULL_FILE_SYSTEM(fileSystem)                                                               \
    do {                                                                                                       \
        if (::test_support::inContinuousIntegration()) {                                                       \
            GTEST_FAIL() << "No small file system could be mounted: " << (fileSystem).failure().toStdString(); \
        }                                                                                                      \
        GTEST_SKIP() << "No small file system could be mounted (run as root or under unshare "                 \
                        "--mount --map-root-user): "                                                           \
                     << (fileSystem).failure().toStdString();                                                  \
    } while (false)
