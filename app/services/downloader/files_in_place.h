#pragma once

#include <QSet>
#include <QString>

// The entries that lay in a folder when a run started. A file the run finds there afterwards
// among them was not made by the run, whatever happened to it since.
class FilesInPlace {
public:
    // The entries directly in `folder` now. Throws FileSystemError when the folder cannot be
    // listed: a listing that failed would make every file there look new.
    static FilesInPlace in(const QString& folder);

    // Whether `path` names one of them.
    bool holds(const QString& path) const;

private:
    QSet<QString> _keys;
};
