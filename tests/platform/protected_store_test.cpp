#include "services/storage/protected_store.h"
#include "keyring_daemon.h"
#include "platform/linux/secret_service_keyring.h"
#include "platform/linux/sodium_protector.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/failed_open/failed_open.h"
#include "support/missing_program.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace std::chrono_literals;
using test_support::await;
using test_support::readFile;

// The store as the application builds it, on the private session bus; each test names the
// Secret Service entry after itself so that tests never share a key.
class ProtectedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
        await(AppLogger::initialize());
        _keyFile = _appData.path("support/protected_store.key");
        _storeFile = _appData.path("support/protected_store.dat");
    }
    void TearDown() override { AppLogger::close(); }

    std::shared_ptr<SecretServiceKeyring> keyring() const {
        const QString purpose = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return std::make_shared<SecretServiceKeyring>("Tavrane test key", purpose, 5s);
    }
    // A fresh store object over the same files, as in the application's next run.
    std::shared_ptr<ProtectedStore> openStore(std::shared_ptr<SecretServiceKeyring> keys) const {
        return std::make_shared<ProtectedStore>(_storeFile,
                                                std::make_shared<SodiumProtector>(_keyFile, std::move(keys)));
    }

    QStringList logMessages() {
        QStringList result;
        for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
            result << entry.message();
        }
        return result;
    }

    TempAppData _appData;
    QString _keyFile;
    QString _storeFile;
};

TEST_F(ProtectedStoreTest, WithoutAnUnlockedSecretServiceTheKeyLivesInAUserOnlyKeyFile) {
    ASSERT_FALSE(KeyringDaemon::ownsSecretsName());
    auto store = openStore(keyring());
    EXPECT_EQ(await(store->read("youtube_cookie_a")), std::nullopt);
    await(store->write("youtube_cookie_a", "SID\tsecret-cookie-value"));
    await(store->write("youtube_cookie_b", "second"));

    ASSERT_TRUE(QFile::exists(_keyFile));
    const auto userOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(_keyFile), userOnly);
    EXPECT_EQ(QFile::permissions(_storeFile), userOnly);
    EXPECT_EQ(readFile(_keyFile).size(), 32);
    const QByteArray sealed = readFile(_storeFile);
    EXPECT_TRUE(
        sealed.startsWith(QByteArray("TVPS\x01"
                                     "F",
                                     6)));
    EXPECT_FALSE(sealed.contains("secret-cookie-value"));
    EXPECT_FALSE(sealed.contains("youtube_cookie_a"));

    auto nextRun = openStore(keyring());
    EXPECT_EQ(await(nextRun->read("youtube_cookie_a")), QString("SID\tsecret-cookie-value"));
    await(nextRun->remove("youtube_cookie_a"));
    EXPECT_EQ(await(openStore(keyring())->read("youtube_cookie_a")), std::nullopt);
    EXPECT_EQ(await(openStore(keyring())->read("youtube_cookie_b")), QString("second"));

    await(nextRun->removeAll());
    EXPECT_FALSE(QFile::exists(_storeFile));
    EXPECT_EQ(await(openStore(keyring())->read("youtube_cookie_b")), std::nullopt);
}

TEST_F(ProtectedStoreTest, AFileThatCannotBeOpenedIsSetAsideNotDeleted) {
    const auto setAside = [this] {
        return QDir(QFileInfo(_storeFile).absolutePath())
            .entryList({"protected_store.dat.damaged-*"}, QDir::Files, QDir::Name);
    };
    await(openStore(nullptr)->write("k", "v"));
    QByteArray sealed = readFile(_storeFile);
    sealed[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 0x01);
    QFile file(_storeFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sealed);
    file.close();

    auto store = openStore(nullptr);
    EXPECT_EQ(await(store->read("k")), std::nullopt);
    EXPECT_FALSE(QFile::exists(_storeFile));
    ASSERT_EQ(setAside().size(), 1);
    const QString kept = QFileInfo(_storeFile).absoluteDir().filePath(setAside().first());
    EXPECT_EQ(readFile(kept), sealed);
    EXPECT_TRUE(logMessages().contains("The protected store could not be unprotected and was kept as: " + kept));
    // The store works again afterwards.
    await(store->write("k", "again"));
    EXPECT_EQ(await(openStore(nullptr)->read("k")), QString("again"));

    // A lost key file makes the data unreadable as well; a key file brought back opens the copy.
    const QByteArray key = readFile(_keyFile);
    QFile::remove(_keyFile);
    const QByteArray sealedAgain = readFile(_storeFile);
    EXPECT_EQ(await(openStore(nullptr)->read("k")), std::nullopt);
    EXPECT_FALSE(QFile::exists(_storeFile));
    ASSERT_EQ(setAside().size(), 2);
    QFile::remove(_storeFile);
    QFile::remove(_keyFile);
    test_support::writeFile(_keyFile, key);
    for (const QString& name : setAside()) {
        const QString copy = QFileInfo(_storeFile).absoluteDir().filePath(name);
        if (readFile(copy) == sealedAgain) {
            QFile::rename(copy, _storeFile);
        }
    }
    EXPECT_EQ(await(openStore(nullptr)->read("k")), QString("again"));

    // Removing every account removes the copies too.
    await(openStore(nullptr)->removeAll());
    EXPECT_TRUE(setAside().isEmpty());
    EXPECT_FALSE(QFile::exists(_storeFile));
}

// The store or its key file is there, but the check of whether it is (access, stat) fails: an
// I/O error, no memory, too many links. What it holds is unknown, not absent: nothing is read as
// empty, no fresh key is made, and nothing is written over either file. Once they can be checked,
// the store reads as it was.
TEST_F(ProtectedStoreTest, AFileThatCannotBeCheckedIsNeverTakenForMissing) {
    await(openStore(nullptr)->write("k", "v"));
    const QByteArray key = readFile(_keyFile);
    const QByteArray sealed = readFile(_storeFile);
    for (const QString& file : {_storeFile, _keyFile}) {
        for (const int error : {EIO, ENOMEM, ELOOP}) {
            SCOPED_TRACE((QFileInfo(file).fileName() + ": " + std::strerror(error)).toStdString());
            auto store = openStore(nullptr);
            {
                const test_support::FailedCheck failing(file, error, 1, test_support::FailedCheck::Lasting::yes);
                EXPECT_ANY_THROW(await(store->read("k")));
                EXPECT_ANY_THROW(await(store->write("other", "w")));
            }
            EXPECT_EQ(readFile(_keyFile), key);
            EXPECT_EQ(readFile(_storeFile), sealed);
            EXPECT_EQ(await(store->read("k")), QString("v"));
        }
    }
}

TEST_F(ProtectedStoreTest, AnUnlockedSecretServiceKeepsTheKeyAndAStoppedOneLosesNothing) {
    if (!KeyringDaemon::installed()) {
        END_FOR_MISSING_PROGRAM("gnome-keyring-daemon");
    }
    KeyringDaemon daemon;
    ASSERT_TRUE(daemon.start(_appData.path("runtime")));
    {
        auto keys = keyring();
        EXPECT_EQ(keys->lookup().outcome, SecretServiceKeyring::Outcome::missing);
        await(openStore(keys)->write("youtube_cookie_a", "kept in the keyring"));
        EXPECT_FALSE(QFile::exists(_keyFile));
        EXPECT_TRUE(readFile(_storeFile)
                        .startsWith(QByteArray("TVPS\x01"
                                               "S",
                                               6)));
        const auto found = keys->lookup();
        EXPECT_EQ(found.outcome, SecretServiceKeyring::Outcome::found);
        EXPECT_EQ(found.secret.size(), 32);
        EXPECT_EQ(await(openStore(keyring())->read("youtube_cookie_a")), QString("kept in the keyring"));
    }
    // The keyring gone, then back but locked with nobody to unlock it: the data stays on disk
    // and the read fails instead of throwing the accounts away.
    daemon.stop();
    EXPECT_THROW(await(openStore(keyring())->read("youtube_cookie_a")), DataProtector::KeyUnavailable);
    KeyringDaemon locked;
    ASSERT_TRUE(locked.start(_appData.path("runtime"), KeyringDaemon::Unlock::no));
    EXPECT_EQ(keyring()->lookup().outcome, SecretServiceKeyring::Outcome::unavailable);
    EXPECT_THROW(await(openStore(keyring())->read("youtube_cookie_a")), DataProtector::KeyUnavailable);
    EXPECT_TRUE(QFile::exists(_storeFile));
    locked.stop();

    KeyringDaemon unlocked;
    ASSERT_TRUE(unlocked.start(_appData.path("runtime")));
    EXPECT_EQ(await(openStore(keyring())->read("youtube_cookie_a")), QString("kept in the keyring"));
}
