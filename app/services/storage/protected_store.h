#pragma once

#include "platform/data_protector.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// The protected key-value store of texts: one file in the application support folder holding a
// JSON object, sealed as a whole by the platform's DataProtector, readable by the user alone. A
// file that cannot be unprotected with the key there is now is set aside like a damaged settings
// file ("protected_store.dat.damaged-" plus epoch milliseconds) and the store starts empty; one
// whose key is merely out of reach for now is left in place and the operation fails, so a
// keyring that starts late loses nothing.
class ProtectedStore {
public:
    static QString defaultPath();

    // The largest file read back and written: room for three accounts' cookie files of a
    // browser's full export each, sealed. A change that would pass it fails before writing.
    static constexpr qint64 fileLimit = 128 * 1024 * 1024;

    ProtectedStore(QString filePath, std::shared_ptr<DataProtector> protector);

    QCoro::Task<std::optional<QString>> read(const QString& key);
    QCoro::Task<> write(const QString& key, const QString& value);
    QCoro::Task<> remove(const QString& key);
    // Deletes the file and the copies of it that were set aside.
    QCoro::Task<> removeAll();

    const QString& filePath() const { return _filePath; }

private:
    QMap<QString, QString>& entries();
    void save(const QMap<QString, QString>& next);

    QString _filePath;
    std::shared_ptr<DataProtector> _protector;
    std::optional<QMap<QString, QString>> _entries;
};
