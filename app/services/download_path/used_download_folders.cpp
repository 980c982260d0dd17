/*
 * Keeps a bounded JSON list of the folders download runs have written into. Each call goes back to
 * the file, as no list is held in memory. Plain reading treats any failure as an empty list, while
 * reading in order to add tells an unreadable file from a damaged one, because the write that
 * follows replaces the record. Failures to read or write the record are logged, not passed to the
 * caller.
 */
#include "services/download_path/used_download_folders.h"

#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/path_key.h"
#include "shared/utils/private_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folders a record's bytes list, oldest first; throws when they are not such a record.
QStringList foldersIn(const QByteArray& bytes) {
    // Read with the limit it is written with: `limit` folders of any length a file system
    // allows, each character escaped, take far less.
    const auto document = BoundedJson::parse<nlohmann::ordered_json>(bytes);
    // A document that is not an object gets end() and so fails like one without "folders".
    const auto listed = document.is_object() ? document.find("folders") : document.end();
    if (listed == document.end() || !listed->is_array()) {
        throw FormatError(QStringLiteral("the record holds no list of folders"));
    }
    QStringList folders;
    for (const auto& entry : *listed) {
        // Entries that are not text are skipped, and those past the limit are ignored.
        if (entry.is_string() && folders.size() < UsedDownloadFolders::limit) {
            folders << QString::fromStdString(entry.get<std::string>());
        }
    }
    return folders;
}

}  // namespace

// The path comes from a function that is called at each use, not once here.
UsedDownloadFolders::UsedDownloadFolders(std::function<QString()> file) : _file(std::move(file)) {}

QString UsedDownloadFolders::defaultFile() {
    return QDir(AppFolders::applicationSupportFolder()).filePath(QStringLiteral("download_folders.json"));
}

QStringList UsedDownloadFolders::all() const {
    const QString path = _file();
    try {
        if (!FilePresence::exists(path)) {
            return {};
        }
        return foldersIn(StoredFile::read(path));
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not read the download folders in use from ") + path,
                           AppLogger::describe(error));
    }
    return {};
}

// Gives the list to extend, an empty list when a new record may be started, or nothing when the
// file must not be written.
std::optional<QStringList> UsedDownloadFolders::readToExtend(const QString& path) const {
    try {
        if (!FilePresence::exists(path)) {
            return QStringList();
        }
        // The handler for file system errors has to come first: the general one below moves the
        // file aside, which is meant for content that was read but made no sense.
        return foldersIn(StoredFile::read(path));
    } catch (const FileSystemError& error) {
        // Not opened or not read: the record may list every folder earlier runs wrote into, and
        // the removal of their downloads depends on it.
        AppLogger::warning(QStringLiteral("Could not read the download folders in use from ") + path +
                               QStringLiteral(", so it was left as it is"),
                           AppLogger::describe(error));
        return std::nullopt;
    } catch (const std::exception& error) {
        try {
            const QString kept = StoredFile::setAside(path);
            AppLogger::warning(QStringLiteral("Damaged record of the download folders in use kept as: ") + kept,
                               AppLogger::describe(error));
        } catch (const std::exception& moveError) {
            AppLogger::error(QStringLiteral("Could not move the damaged record of the download folders in use aside"),
                             AppLogger::describe(moveError));
            // The damaged file is still in place, so giving nothing keeps remember() from
            // overwriting it.
            return std::nullopt;
        }
    }
    return QStringList();
}

// The folder is made absolute and cleaned first, so "/data/a/../b/" is stored as "/data/b".
void UsedDownloadFolders::remember(const QString& folder) const {
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = _file();
    std::optional<QStringList> folders = readToExtend(path);
    if (!folders) {
        return;
    }
    const QString key = PathKey::of(absolute);
    // Folders are compared by key, but the text already stored is kept. A known folder causes no
    // write and keeps its place, so age counts from when it was first noted.
    for (const QString& known : std::as_const(*folders)) {
        if (PathKey::of(known) == key) {
            return;
        }
    }
    *folders << absolute;
    // New folders go at the end, so the oldest leave from the front once the limit is passed.
    while (folders->size() > limit) {
        folders->removeFirst();
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& entry : std::as_const(*folders)) {
        list.push_back(entry.toStdString());
    }
    const nlohmann::ordered_json document{{"folders", list}};
    try {
        // The record's folder may not exist before the first write, so it is ensured first.
        PrivateFiles::ensureFolder(QFileInfo(path).absolutePath());
        StoredFile::write(path, QByteArray::fromStdString(document.dump(2)) + '\n');
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not keep the download folder in use ") + absolute,
                           AppLogger::describe(error));
    }
}
