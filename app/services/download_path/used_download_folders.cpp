#include "services/download_path/used_download_folders.h"

#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/path_key.h"
#include "shared/utils/private_files.h"

#include <QDir>
#include <QFileInfo>

UsedDownloadFolders::UsedDownloadFolders(std::function<QString()> file) : _file(std::move(file)) {}

QString UsedDownloadFolders::defaultFile() {
    return QDir(AppFolders::applicationSupportFolder()).filePath(QStringLiteral("download_folders.json"));
}

QStringList UsedDownloadFolders::all() const {
    const QString path = _file();
    if (!QFileInfo::exists(path)) {
        return {};
    }
    try {
        // Read with the limit it is written with: `limit` folders of any length a file system
        // allows, each character escaped, take far less.
        const auto document = BoundedJson::parse<nlohmann::ordered_json>(StoredFile::read(path));
        QStringList folders;
        for (const auto& entry : document.value("folders", nlohmann::ordered_json::array())) {
            if (entry.is_string() && folders.size() < limit) {
                folders << QString::fromStdString(entry.get<std::string>());
            }
        }
        return folders;
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not read the download folders in use from ") + path,
                           AppLogger::describe(error));
    }
    return {};
}

void UsedDownloadFolders::remember(const QString& folder) const {
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList folders = all();
    const QString key = PathKey::of(absolute);
    for (const QString& known : folders) {
        if (PathKey::of(known) == key) {
            return;
        }
    }
    folders << absolute;
    while (folders.size() > limit) {
        folders.removeFirst();
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& entry : folders) {
        list.push_back(entry.toStdString());
    }
    const nlohmann::ordered_json document{{"folders", list}};
    const QString path = _file();
    try {
        PrivateFiles::ensureFolder(QFileInfo(path).absolutePath());
        StoredFile::write(path, QByteArray::fromStdString(document.dump(2)) + '\n');
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not keep the download folder in use ") + absolute,
                           AppLogger::describe(error));
    }
}
