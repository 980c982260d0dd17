// The accounts screen's logic over a real account store in fresh user folders (the protected
// store keeps its key in a key file), with a file dialog that "chooses" the fixture the test
// names.
#pragma once

#include "features/accounts/cookie_manager_view_model.h"
#include "features/accounts/import_account_form.h"
#include "platform/linux/sodium_protector.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/storage/protected_store.h"
#include "shared/log/app_logger.h"
#include "state/cookie_notifier.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <memory>

// Gives the path of a cookie fixture (or none: the user cancelled), noting the title it was
// asked with.
class ChoosingFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> save(const QString&, const QString&, const QStringList&,
                                             const QByteArray&) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> open(const QString& title, const QStringList& extensions) override {
        askedTitle = title;
        askedExtensions = extensions;
        co_return chosen;
    }
    QCoro::Task<std::optional<QString>> chooseFolder(const QString&, const QString&) override {
        co_return std::nullopt;
    }
    std::optional<QString> chosen;
    QString askedTitle;
    QStringList askedExtensions;
};

inline QString cookieFixture(const QString& name) {
    return QStringLiteral(TAVRANE_FIXTURES_DIR "/cookies/") + name;
}

class AccountsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::await(AppLogger::initialize());
        _protected = std::make_shared<ProtectedStore>(
            _appData.path(QStringLiteral("protected/store.dat")),
            std::make_shared<SodiumProtector>(_appData.path(QStringLiteral("protected/store.key")), nullptr));
        _service = std::make_unique<CookieStorageService>(*_protected);
        test_support::await(_service->initialize());
        _cookies = std::make_unique<CookieNotifier>(*_service);
    }
    void TearDown() override { AppLogger::close(); }

    TempAppData _appData;
    std::shared_ptr<ProtectedStore> _protected;
    std::unique_ptr<CookieStorageService> _service;
    std::unique_ptr<CookieNotifier> _cookies;
    ChoosingFileDialogs _dialogs;
};
