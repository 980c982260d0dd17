/*
 * Keeps a map of texts in memory and stores it as one sealed blob. The first access reads, unseals
 * and decodes the file through entries(), and later ones use the cached map. Each change is made
 * on a copy that save() seals and writes whole before the copy becomes the cache, so memory does
 * not run ahead of the disk. Content that is lost for good is set aside, while other failures
 * reach the caller and leave the cache unset.
 */
#include "services/storage/protected_store.h"

#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {

QMap<QString, QString> decode(const QByteArray& plain) {
    const auto document = BoundedJson::parseOrDiscarded<nlohmann::json>(plain);
    // A discarded parse result is not an object, so text that is not JSON ends here too. Throwing
    // DataLost makes entries() treat wrong content like a blob that cannot be unsealed.
    if (!document.is_object()) {
        throw DataProtector::DataLost("The protected store does not hold a JSON object");
    }
    QMap<QString, QString> entries;
    for (const auto& item : document.items()) {
        if (!item.value().is_string()) {
            throw DataProtector::DataLost("The protected store holds a value that is not a text");
        }
        entries.insert(QString::fromStdString(item.key()), QString::fromStdString(item.value().get<std::string>()));
    }
    return entries;
}

QByteArray encode(const QMap<QString, QString>& entries) {
    nlohmann::json document = nlohmann::json::object();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        document[it.key().toStdString()] = it.value().toStdString();
    }
    return QByteArray::fromStdString(document.dump());
}

}  // namespace

QString ProtectedStore::defaultPath() {
    return QDir(AppFolders::applicationSupportFolder()).filePath(QStringLiteral("protected_store.dat"));
}

ProtectedStore::ProtectedStore(QString filePath, std::shared_ptr<DataProtector> protector)
    : _filePath(std::move(filePath)), _protector(std::move(protector)) {}

QMap<QString, QString>& ProtectedStore::entries() {
    if (_entries) {
        return *_entries;
    }
    StoredFile::prepare(_filePath);
    if (!FilePresence::exists(_filePath)) {
        return _entries.emplace();
    }
    // Outside the try block: a read failure says nothing about the content, so it must not lead to
    // setting the file aside. The cache stays unset and the next call reads again.
    const QByteArray sealed = StoredFile::read(_filePath, fileLimit);
    try {
        // Other exceptions from unprotect() pass through with the file in place; DataLost alone
        // means that the content is given up.
        return _entries.emplace(decode(_protector->unprotect(sealed)));
    } catch (const DataProtector::DataLost& e) {
        // Kept rather than deleted: a key that comes back (a restored keyring or key file) opens
        // it again. Failing to move it throws, so nothing is ever written over it.
        const QString kept = StoredFile::setAside(_filePath);
        AppLogger::warning(QStringLiteral("The protected store could not be unprotected and was kept as: ") + kept,
                           AppLogger::describe(e));
        return _entries.emplace();
    }
}

void ProtectedStore::save(const QMap<QString, QString>& next) {
    // Sealing comes first, so a failure in the protector leaves the file on disk as it was.
    const QByteArray sealed = _protector->protect(encode(next));
    PrivateFiles::ensureFolder(QFileInfo(_filePath).absolutePath());
    StoredFile::write(_filePath, sealed, fileLimit);
    // Reached only after a successful write; when anything above throws, reads go on giving the
    // former values.
    _entries = next;
}

QCoro::Task<std::optional<QString>> ProtectedStore::read(const QString& key) {
    const auto& all = entries();
    const auto found = all.constFind(key);
    co_return found == all.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> ProtectedStore::write(const QString& key, const QString& value) {
    QMap<QString, QString> next = entries();
    next.insert(key, value);
    save(next);
    co_return;
}

QCoro::Task<> ProtectedStore::remove(const QString& key) {
    QMap<QString, QString> next = entries();
    // An absent key changes nothing, so the file is not sealed and written again.
    if (next.remove(key) > 0) {
        save(next);
    }
    co_return;
}

QCoro::Task<> ProtectedStore::removeAll() {
    // Works even when the present content cannot be read: nothing of it is kept, nor of the
    // copies set aside earlier, which hold the accounts of their day.
    for (const QString& path : QStringList{_filePath} + StoredFile::setAsideCopies(_filePath)) {
        // remove() also returns false for a file that was not there, which is no failure here. An
        // error is raised only when the file still exists afterwards.
        if (!QFile::remove(path) && FilePresence::exists(path)) {
            throw FileSystemError(QStringLiteral("Cannot delete the protected store ") + path);
        }
    }
    // An empty map rather than an unset one: the store is known to be empty, so the next read need
    // not go to the disk.
    _entries.emplace();
    co_return;
}
