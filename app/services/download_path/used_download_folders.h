#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The download folders that runs have written into, kept in the file "download_folders.json" of
// the application support folder. A download's files stay where its run put them after the
// download folder setting has moved on; removing the download may delete them there only
// because the folder is known to have been a download folder. The latest `limit` folders are
// kept.
class UsedDownloadFolders {
public:
    static constexpr int limit = 64;

    // `file` gives the path of the record each time it is read or written.
    explicit UsedDownloadFolders(std::function<QString()> file = &UsedDownloadFolders::defaultFile);

    static QString defaultFile();

    // Adds `folder` (made absolute) unless it is there. A failure to store it is logged: the
    // folder then counts only while it is today's or the default download folder.
    void remember(const QString& folder) const;
    // The remembered folders, oldest first; none when the record is missing or unreadable.
    QStringList all() const;

private:
    std::function<QString()> _file;
};
