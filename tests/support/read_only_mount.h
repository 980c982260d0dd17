#pragma once

#include <QString>

// A file or a folder made read-only for one test by a read-only bind mount over it, as on a
// read-only medium: every write there fails with EROFS, root's too (a mode of 0444 stops no
// root, and the capabilities a test thread gives up are not its workers').
//
// Mounting needs root, as in continuous integration; a developer without it runs the test
// program under `unshare --mount --map-root-user`. A test whose mount failed ends with
// END_FOR_MISSING (support/missing_program.h), which fails it in continuous integration.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const QString& path);
    // Unmounts it: the file or folder can be written again.
    ~ReadOnlyMount();

    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool mounted() const { return _mounted; }
    QString failure() const { return _failure; }

private:
    QString _path;
    bool _mounted = false;
    QString _failure;
};
