#pragma once

#include <QSet>
#include <QString>

// The files that lay in a folder when a run started. A result yt-dlp reports among them is a file
// it found in place, not one it made, whatever it did to it since: yt-dlp keeps a file that is
// already where the run's would go, reports it as the result, and still rewrites it to embed the
// metadata.
class FilesInPlace {
public:
    // The files directly in `folder` now.
    static FilesInPlace in(const QString& folder);

    // Whether `path` names one of them.
    bool holds(const QString& path) const;

private:
    QSet<QString> _keys;
};
