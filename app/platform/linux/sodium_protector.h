#pragma once

#include "platform/data_protector.h"
#include "platform/linux/secret_service_keyring.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Seals bytes with a libsodium secret box under a random 256-bit key of this user. The key lives
// in the Secret Service when one answers, else in a key file only the user may read. Sealed
// bytes name where their key lives, so a keyring that is merely not running yet is told apart
// from a key that is gone:
//   "TVPS" | version 1 | key place ('S' Secret Service, 'F' key file) | nonce | box
class SodiumProtector : public DataProtector {
public:
    SodiumProtector(QString keyFilePath, std::shared_ptr<SecretServiceKeyring> keyring);
    ~SodiumProtector() override;

    QByteArray protect(const QByteArray& plain) override;
    QByteArray unprotect(const QByteArray& sealed) override;

private:
    enum class KeyPlace : char { secretService = 'S', keyFile = 'F' };
    struct Key {
        KeyPlace place;
        QByteArray bytes;
    };

    // The key new data is sealed with, made and kept on first use.
    Key currentKey();
    // The key of data sealed under `place`; throws DataLost or KeyUnavailable.
    QByteArray existingKey(KeyPlace place);
    // The key the key file holds; none when there is no key file or it holds no key. Throws
    // KeyUnavailable when it is there but cannot be checked, opened or read.
    std::optional<QByteArray> readKeyFile() const;
    void writeKeyFile(const QByteArray& key) const;

    QString _keyFilePath;
    std::shared_ptr<SecretServiceKeyring> _keyring;
    std::optional<Key> _key;
};
