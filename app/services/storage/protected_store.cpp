#include "services/storage/protected_store.h"

#include "services/logger/app_logger.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/replaceable_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace {

ReplaceableInstance<ProtectedStore> protectedStoreInstance([] {
    return new ProtectedStore(ProtectedStore::defaultPath(),
                              DataProtector::platformDefault(AppFolders::applicationSupportFolder()));
});

QMap<QString, QString> decode(const QByteArray& plain) {
    const auto document = nlohmann::json::parse(plain.constData(), plain.constData() + plain.size(), nullptr, false);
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

ProtectedStore& ProtectedStore::instance() {
    return protectedStoreInstance.get();
}

void ProtectedStore::setInstance(ProtectedStore* store) {
    protectedStoreInstance.replace(store);
}

QString ProtectedStore::defaultPath() {
    return QDir(AppFolders::applicationSupportFolder()).filePath(QStringLiteral("protected_store.dat"));
}

ProtectedStore::ProtectedStore(QString filePath, std::shared_ptr<DataProtector> protector)
    : _filePath(std::move(filePath)), _protector(std::move(protector)) {}

QMap<QString, QString>& ProtectedStore::entries() {
    if (_entries) {
        return *_entries;
    }
    QFile file(_filePath);
    if (!file.exists()) {
        return _entries.emplace();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(("Cannot read the protected store: " + file.errorString()).toStdString());
    }
    const QByteArray sealed = file.readAll();
    file.close();
    try {
        return _entries.emplace(decode(_protector->unprotect(sealed)));
    } catch (const DataProtector::DataLost& e) {
        AppLogger::warning(QStringLiteral("The protected store could not be unprotected and was deleted"),
                           AppLogger::describe(e));
        if (!QFile::remove(_filePath)) {
            throw std::runtime_error(("Cannot delete the unreadable protected store " + _filePath).toStdString());
        }
        return _entries.emplace();
    }
}

void ProtectedStore::save(const QMap<QString, QString>& next) {
    const QByteArray sealed = _protector->protect(encode(next));
    const QString folder = QFileInfo(_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(("Cannot create " + folder).toStdString());
    }
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(sealed) != sealed.size() || !file.commit()) {
        throw std::runtime_error(("Cannot write the protected store: " + file.errorString()).toStdString());
    }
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
    if (next.remove(key) > 0) {
        save(next);
    }
    co_return;
}

QCoro::Task<> ProtectedStore::removeAll() {
    // Works even when the present content cannot be read: nothing of it is kept.
    if (QFile::exists(_filePath) && !QFile::remove(_filePath)) {
        throw std::runtime_error(("Cannot delete the protected store " + _filePath).toStdString());
    }
    _entries.emplace();
    co_return;
}
