/*
 * Seals and opens byte arrays with libsodium's secretbox, under a key kept in the Secret Service
 * or in a key file. protect() takes the key that currentKey() finds or creates and writes its
 * place into the header; unprotect() reads that place back and asks existingKey() for that key,
 * which never creates one. Both share the cached _key. Failures are split in two: KeyUnavailable
 * when the key cannot be reached now, DataLost when the data cannot be opened any more.
 */
#include "platform/linux/sodium_protector.h"

#include "shared/utils/app_errors.h"
#include "shared/utils/checked_file_replace.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/private_files.h"
#include "shared/utils/regular_file.h"
#include "shared/utils/save_file_leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <chrono>

namespace {

constexpr char magic[] = {'T', 'V', 'P', 'S'};
constexpr char formatVersion = 1;
// Four magic bytes, one version byte and one key place byte: 4 + 2 = 6. The nonce follows, then
// the box.
constexpr int headerSize = int(sizeof magic) + 2;

void ensureSodium() {
    if (sodium_init() < 0) {
        throw StateError(QStringLiteral("libsodium could not be initialised"));
    }
}

QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(size));
    return bytes;
}

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty()) {
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
}

}  // namespace

std::shared_ptr<DataProtector> DataProtector::platformDefault(const QString& supportFolder) {
    using namespace std::chrono_literals;
    auto keyring = std::make_shared<SecretServiceKeyring>(QStringLiteral("Tavrane protected store key"),
                                                          QStringLiteral("protected-store-key"), 10s);
    return std::make_shared<SodiumProtector>(QDir(supportFolder).filePath(QStringLiteral("protected_store.key")),
                                             std::move(keyring));
}

SodiumProtector::SodiumProtector(QString keyFilePath, std::shared_ptr<SecretServiceKeyring> keyring)
    : _keyFilePath(std::move(keyFilePath)), _keyring(std::move(keyring)) {
    ensureSodium();
    // A key file of an older version may be readable by others, and a write killed before its
    // rename leaves a full copy of the key beside it.
    PrivateFiles::restrictToOwner(_keyFilePath);
    SaveFileLeftovers::removeBeside(_keyFilePath);
}

SodiumProtector::~SodiumProtector() {
    if (_key) {
        wipe(_key->bytes);
    }
}

// A file of the wrong length counts as no key, the same as a missing file.
std::optional<QByteArray> SodiumProtector::readKeyFile() const {
    QFile file(_keyFilePath);
    try {
        // A key file whose presence cannot be checked is unavailable, not missing: a fresh key
        // written in its place would lose everything sealed with the old one.
        if (!FilePresence::exists(_keyFilePath)) {
            return std::nullopt;
        }
        RegularFile::openForReading(file);
    } catch (const FileSystemError& e) {
        throw KeyUnavailable(e.message().toStdString());
    }
    // A byte more than a key is enough to tell that the file holds none.
    QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != int(crypto_secretbox_KEYBYTES)) {
        wipe(key);
        return std::nullopt;
    }
    return key;
}

void SodiumProtector::writeKeyFile(const QByteArray& key) const {
    PrivateFiles::ensureFolder(QFileInfo(_keyFilePath).absolutePath());
    // Readable by the user alone from the moment it exists.
    CheckedFileReplace::replace(_keyFilePath, key, PrivateFiles::ownerReadWrite);
}

SodiumProtector::Key SodiumProtector::currentKey() {
    if (_key) {
        return *_key;
    }
    // The key file is asked before the keyring, so an existing file key stays in use when a Secret
    // Service turns up later.
    if (auto fileKey = readKeyFile()) {
        _key = Key{KeyPlace::keyFile, *fileKey};
        return *_key;
    }
    if (_keyring) {
        const SecretServiceKeyring::Lookup found = _keyring->lookup();
        if (found.outcome == SecretServiceKeyring::Outcome::found &&
            found.secret.size() == int(crypto_secretbox_KEYBYTES)) {
            _key = Key{KeyPlace::secretService, found.secret};
            return *_key;
        }
        // A new key is stored only when the service answered that it has none, or has one of the
        // wrong length. An unavailable service may still hold a key that a store could replace, so
        // the key file is used instead.
        if (found.outcome != SecretServiceKeyring::Outcome::unavailable) {
            const QByteArray fresh = randomBytes(crypto_secretbox_KEYBYTES);
            if (_keyring->store(fresh)) {
                _key = Key{KeyPlace::secretService, fresh};
                return *_key;
            }
        }
    }
    const QByteArray fresh = randomBytes(crypto_secretbox_KEYBYTES);
    // Written before it is cached: if the write throws, no data is sealed under a key that was not
    // kept.
    writeKeyFile(fresh);
    _key = Key{KeyPlace::keyFile, fresh};
    return *_key;
}

QByteArray SodiumProtector::existingKey(KeyPlace place) {
    if (_key && _key->place == place) {
        return _key->bytes;
    }
    if (place == KeyPlace::keyFile) {
        auto key = readKeyFile();
        // Here a missing key is an error, not a reason to make one: a fresh key could not open
        // data already sealed.
        if (!key) {
            throw DataLost("The key file of the protected data is gone");
        }
        _key = Key{place, *key};
        return *key;
    }
    if (!_keyring) {
        throw KeyUnavailable("No Secret Service is configured");
    }
    const SecretServiceKeyring::Lookup found = _keyring->lookup();
    switch (found.outcome) {
    case SecretServiceKeyring::Outcome::unavailable:
        throw KeyUnavailable("The Secret Service holding the key of the protected data does not answer");
    case SecretServiceKeyring::Outcome::missing:
        throw DataLost("The Secret Service no longer holds the key of the protected data");
    case SecretServiceKeyring::Outcome::found: break;
    }
    if (found.secret.size() != int(crypto_secretbox_KEYBYTES)) {
        throw DataLost("The key of the protected data in the Secret Service is damaged");
    }
    _key = Key{place, found.secret};
    return found.secret;
}

QByteArray SodiumProtector::protect(const QByteArray& plain) {
    const Key key = currentKey();
    // Each call draws a new nonce, as secretbox must not use the same one twice under one key. It
    // is not secret and travels in the sealed data.
    const QByteArray nonce = randomBytes(crypto_secretbox_NONCEBYTES);
    QByteArray sealed;
    sealed.append(magic, sizeof magic);
    sealed.append(formatVersion);
    sealed.append(char(key.place));
    sealed.append(nonce);
    // The box holds a 16-byte MAC ahead of the ciphertext: 100 plain bytes become 116, and empty
    // input still gives 16.
    QByteArray box(int(crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()),
                          reinterpret_cast<const unsigned char*>(plain.constData()), quint64(plain.size()),
                          reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(key.bytes.constData()));
    sealed.append(box);
    return sealed;
}

QByteArray SodiumProtector::unprotect(const QByteArray& sealed) {
    const int boxStart = headerSize + int(crypto_secretbox_NONCEBYTES);
    // The box starts at 6 + 24 = 30, so with a MAC of 16 the shortest accepted input is 46 bytes,
    // which opens to an empty array. The length is tested first because at() and the size of the
    // plain buffer below rely on it.
    if (sealed.size() < boxStart + int(crypto_secretbox_MACBYTES) ||
        !sealed.startsWith(QByteArray(magic, sizeof magic)) || sealed.at(sizeof magic) != formatVersion) {
        throw DataLost("The protected data is not in a known form");
    }
    const char place = sealed.at(sizeof magic + 1);
    if (place != char(KeyPlace::secretService) && place != char(KeyPlace::keyFile)) {
        throw DataLost("The protected data names no known key");
    }
    const QByteArray key = existingKey(KeyPlace(place));
    const QByteArray box = sealed.mid(boxStart);
    QByteArray plain(box.size() - int(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // The MAC is verified as part of opening, so plain is returned only if the box is unchanged
    // and was sealed with this key and nonce.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   reinterpret_cast<const unsigned char*>(box.constData()), quint64(box.size()),
                                   reinterpret_cast<const unsigned char*>(sealed.constData() + headerSize),
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
        throw DataLost("The protected data does not open with its key (damaged or sealed with another key)");
    }
    return plain;
}
