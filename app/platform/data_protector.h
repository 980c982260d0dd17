#pragma once

#include "shared/utils/app_errors.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

// Seals bytes so that only this user on this machine can read them back: DPAPI on Windows;
// elsewhere a secret box under a per-user key kept in the desktop's Secret Service, or in a
// key file only the user may read when no Secret Service answers.
class DataProtector {
public:
    // The sealed bytes can never be read back (another user's, damaged, or their key is gone).
    class DataLost : public AppError {
    public:
        explicit DataLost(const std::string& what) : AppError(QString::fromStdString(what)) {}
    };
    // The key cannot be reached just now (for example the keyring service is not running);
    // the sealed bytes may still be good later.
    class KeyUnavailable : public AppError {
    public:
        explicit KeyUnavailable(const std::string& what) : AppError(QString::fromStdString(what)) {}
    };

    virtual ~DataProtector() = default;

    // Throws an AppError when the bytes cannot be sealed.
    virtual QByteArray protect(const QByteArray& plain) = 0;
    // Throws DataLost or KeyUnavailable (see above).
    virtual QByteArray unprotect(const QByteArray& sealed) = 0;

    // The protector of this platform; `supportFolder` is where it may keep a key file.
    static std::shared_ptr<DataProtector> platformDefault(const QString& supportFolder);
};
