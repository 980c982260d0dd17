#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The download folders that runs have written into, kept in the file "download_folders.json" of
// the application support folder. A download's files stay where its run put them after the
// download folder setting has moved on; removing the download may delete them there only
// because the folder is known to have been a download folder. The latest `limit` folders are
// kept. A record that cannot be opened or read (no permission, too many open files, an I/O
// error) is never written over: it may list every folder earlier runs wrote into. One read whole
// that is not such a record is damaged, and is set aside ("download_folders.json.damaged-" and
// the time) before a new one is written.
class UsedDownloadFolders {
public:
    static constexpr int limit = 64;

    // `file` gives the path of the record each time it is read or written.
    explicit UsedDownloadFolders(std::function<QString()> file = &UsedDownloadFolders::defaultFile);

    static QString defaultFile();

    // Adds `folder` (made absolute) unless it is there. A failure to store it, or to read the
    // record it extends, is logged: the folder then counts only while it is today's or the
    // default download folder.
    void remember(const QString& folder) const;
    // The remembered folders, oldest first; none when the record is missing or unreadable.
    QStringList all() const;

private:
    // The folders the record at `path` lists, to be extended and written back: none when it is
    // there but cannot be read, and an empty list when it is missing or was damaged (and has
    // been set aside).
    std::optional<QStringList> readToExtend(const QString& path) const;

    std::function<QString()> _file;
};
