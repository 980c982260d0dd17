#pragma once

#include "platform/linux/sodium_protector.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/storage/protected_store.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// Seals with the key it is given and fails every seal after the first `allowed`, as a disk that
// fills up after the store's first write fails the next.
class ProtectorFailingAfter : public DataProtector {
public:
    ProtectorFailingAfter(std::shared_ptr<DataProtector> inner, int allowed)
        : _inner(std::move(inner)), _allowed(allowed) {}

    QByteArray protect(const QByteArray& plain) override {
        if (_allowed-- <= 0) {
            throw FileSystemError(QStringLiteral("No space left on device"));
        }
        return _inner->protect(plain);
    }
    QByteArray unprotect(const QByteArray& sealed) override { return _inner->unprotect(sealed); }

private:
    std::shared_ptr<DataProtector> _inner;
    int _allowed;
};

// Fresh user folders, a log at trace level, a protected store with its key in a key file (never
// the developer's own keyring) and an account store over them.
class CookieFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::await(AppLogger::initialize());
        AppLogger::setCurrentLevel(LogLevel::trace);
        _protected = std::make_shared<ProtectedStore>(
            _appData.path("protected/store.dat"),
            std::make_shared<SodiumProtector>(_appData.path("protected/store.key"), nullptr));
        _service = std::make_unique<CookieStorageService>(*_protected);
    }

    void TearDown() override { AppLogger::close(); }

    // The next run of the application: a new account store over the same files.
    void restart() {
        _service = std::make_unique<CookieStorageService>(*_protected);
        test_support::await(_service->initialize());
    }

    // The next run, in which the index cannot be written (a folder stands in its place) and the
    // protected store fails right after the change's own write: a change can then be neither
    // saved nor undone.
    void restartWhereNoChangeCanBeUndone() {
        _protected = std::make_shared<ProtectedStore>(
            _protected->filePath(),
            std::make_shared<ProtectorFailingAfter>(
                std::make_shared<SodiumProtector>(_appData.path("protected/store.key"), nullptr), 1));
        restart();
        ASSERT_TRUE(QFile::remove(indexPath()));
        ASSERT_TRUE(QDir().mkpath(indexPath()));
    }

    QString indexPath() const {
        return QDir(AppFolders::applicationSupportFolder()).filePath("cookies/cookies_index.json");
    }
    QString tempFolder() const { return QDir(QDir::tempPath()).filePath("tavrane_youtube_auth"); }

    nlohmann::ordered_json readIndex() const {
        QFile file(indexPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return nlohmann::ordered_json::parse(file.readAll().toStdString());
    }
    void writeIndex(const QByteArray& text) const {
        QDir().mkpath(QFileInfo(indexPath()).absolutePath());
        QFile file(indexPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QStringList logMessages() {
        QStringList result;
        for (const AppLogEntry& entry : test_support::await(AppLogger::getLogEntries())) {
            result << entry.message();
        }
        return result;
    }

    static CookieItem account(const QString& id, const QString& name = "Main", const QString& content = "cookie text") {
        const QDateTime time = QDateTime::fromString("2025-03-01T14:05:09.123", Qt::ISODateWithMs);
        return CookieItem(id, name, content, time, time);
    }

    test_support::KeptLogLevel _logLevel;
    TempAppData _appData;
    std::shared_ptr<ProtectedStore> _protected;
    std::unique_ptr<CookieStorageService> _service;
};
