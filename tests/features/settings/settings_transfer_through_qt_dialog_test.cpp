// The settings export and import as the user runs them where the desktop offers no chooser:
// the screen's flows over the system's own dialogs, so Qt's dialog is shown (the private bus has
// no file chooser portal) and answered by a user at it. Each flow must leave the program running
// once the dialog has closed, with the outcome told in one banner.

#include "settings_fixture.h"

#include "features/settings/settings_transfer.h"
#include "support/await.h"
#include "support/qt_file_dialog_user.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

struct Banner {
    QString message;
    AppNotificationKind kind;
};

class SettingsTransferThroughQtDialog : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        AppComposition& providers = root();
        _flows = std::make_unique<SettingsTransfer>(&_systemBackup);
        QObject::connect(_flows.get(), &SettingsTransfer::settingsImported, &providers,
                         &AppComposition::reloadAfterImport);
        QObject::connect(_flows.get(), &SettingsTransfer::notice,
                         [this](const QString& message, const QString&, AppNotificationKind kind) {
                             _notices.append({message, kind});
                         });
    }
    void TearDown() override {
        _flows.reset();
        SettingsFixture::TearDown();
    }

    // Waits until the user has answered the dialog and the flow has told its `banners`, then lets
    // the program run on a moment, as it does after the dialog.
    void settle(qsizetype banners) {
        ASSERT_TRUE(waitUntil([this] { return _user.answered(); }, 20s)) << "no file dialog was answered";
        ASSERT_TRUE(waitUntil([&] { return _notices.size() >= banners; }, 10s));
        waitUntil([] { return false; }, 300ms);
        EXPECT_EQ(_notices.size(), banners);
    }

    SettingsExportService _systemBackup{StorageService::instance(), _settingsFile, _presets, FileDialogs::system()};
    std::unique_ptr<SettingsTransfer> _flows;
    test_support::QtFileDialogUser _user;
    QList<Banner> _notices;
};

TEST_F(SettingsTransferThroughQtDialog, AnExportSavedInTheDialogIsWrittenAndTold) {
    const QString chosen = _appData.path(u"home/my-settings.json"_s);
    _user.choose(chosen);
    _flows->exportSettings();
    settle(1);
    EXPECT_EQ(_user.title(), u"Export Tavrane settings"_s);
    EXPECT_TRUE(_user.offeredName().startsWith(u"tavrane-settings-v"_s)) << _user.offeredName();
    const QJsonObject written = QJsonDocument::fromJson(test_support::readFile(chosen)).object();
    EXPECT_TRUE(written.contains(u"preferences"_s)) << chosen;
    ASSERT_EQ(_notices.size(), 1);
    EXPECT_EQ(_notices[0].message, u"Settings exported successfully."_s);
    EXPECT_EQ(_notices[0].kind, AppNotificationKind::success);
}

TEST_F(SettingsTransferThroughQtDialog, AnImportCancelledInTheDialogChangesNothingAndSaysNothing) {
    const QString settingsFile = *_settingsFile.getSettingsFilePath();
    const QByteArray before = test_support::readFile(settingsFile);
    _user.cancel();
    _flows->importSettings();
    settle(0);
    EXPECT_EQ(_user.title(), u"Import Tavrane settings"_s);
    EXPECT_EQ(test_support::readFile(settingsFile), before);
}

TEST_F(SettingsTransferThroughQtDialog, ABackupOpenedInTheDialogIsApplied) {
    await(root().appLocale()->setLocale(AppLocaleOption::german, true));
    _dialogs.savePath = _appData.path(u"home/settings-backup.json"_s);
    ASSERT_TRUE(await(_settingsBackup.exportSettings()));
    await(root().appLocale()->setLocale(AppLocaleOption::english, true));

    _user.choose(*_dialogs.savePath);
    _flows->importSettings();
    settle(1);
    ASSERT_EQ(_notices.size(), 1);
    EXPECT_TRUE(_notices[0].message.startsWith(u"Settings applied · "_s)) << _notices[0].message;
    EXPECT_EQ(_notices[0].kind, AppNotificationKind::success);
    EXPECT_EQ(root().appLocale()->option(), AppLocaleOption::german);
}

}  // namespace
