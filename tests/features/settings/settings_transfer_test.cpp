// The settings transfer on real files: settings exported and imported again with the import's
// checks, a cancelled export, the log exported, and the data folder in the desktop's file
// manager (a stand-in on the private bus).

#include "settings_fixture.h"

#include "features/settings/settings_transfer.h"
#include "flow_notices.h"
#include "platform/recording_file_manager.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QDir>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_support::await;

namespace {

class SettingsTransferTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        flows = makeSettingsTransfer();
        collectNotices(flows.get(), notices);
    }
    void TearDown() override {
        flows.reset();
        SettingsFixture::TearDown();
    }

    std::unique_ptr<SettingsTransfer> flows;
    QList<FlowNotice> notices;
};

TEST_F(SettingsTransferTest, AnExportCancelledInTheDialogSaysNothing) {
    _dialogs.savePath.reset();
    await(flows->runExportSettings());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(SettingsTransferTest, SettingsTravelOutAndBackAndTheImportChecksTheFile) {
    await(root().appLocale()->setLocale(AppLocaleOption::german, true));
    _dialogs.savePath = _appData.path(u"home/settings-backup.json"_s);
    await(flows->runExportSettings());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Settings exported successfully."_s);
    EXPECT_EQ(notices[0].title, u"Settings"_s);

    // Not an object: refused before anything is written.
    const QString array = _appData.path(u"home/array.json"_s);
    test_support::writeFile(array, "[1, 2]");
    _dialogs.openPath = array;
    await(flows->runImportSettings());
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].message, u"Failed to import: Backup root must be a JSON object"_s);
    EXPECT_EQ(notices[1].kind, AppNotificationKind::error);

    // The exported file brings the language back at once, and the update state starts again.
    await(root().appLocale()->setLocale(AppLocaleOption::english, true));
    _dialogs.openPath = _dialogs.savePath;
    await(flows->runImportSettings());
    ASSERT_EQ(notices.size(), 3);
    EXPECT_TRUE(notices[2].message.startsWith(u"Settings applied · "_s)) << notices[2].message.toStdString();
    EXPECT_TRUE(notices[2].message.endsWith(u" preferences · 0 presets"_s)) << notices[2].message.toStdString();
    EXPECT_EQ(root().appLocale()->option(), AppLocaleOption::german);
    EXPECT_EQ(root().appUpdate()->stage(), AppUpdateStage::idle);
    EXPECT_TRUE(root().appUpdate()->currentVersion().isEmpty());
}

// A file that is no JSON at all is told as what it is for the user; the parser's own words, which
// say where it broke, go to the log.
TEST_F(SettingsTransferTest, ABrokenFileIsToldAsNoSettingsBackupAndTheParserSaysWhyInTheLog) {
    const QString broken = _appData.path(u"home/broken.json"_s);
    test_support::writeFile(broken, "{\"schemaVersion\": 2,, }");
    _dialogs.openPath = broken;
    await(flows->runImportSettings());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"The file is not a valid settings backup, so nothing was changed."_s);
    EXPECT_EQ(notices[0].title, u"Settings"_s);
    EXPECT_EQ(notices[0].kind, AppNotificationKind::error);

    QStringList logged;
    for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
        logged << entry.message() + u" | "_s + entry.error().value_or(QString());
    }
    EXPECT_TRUE(logged.filter(u"Failed to import settings"_s).join(u'\n').contains(u"parse error"_s))
        << logged.join(u'\n').toStdString();
}

TEST_F(SettingsTransferTest, TheLogIsExported) {
    AppLogger::warning(u"A line worth keeping"_s);
    _dialogs.savePath = _appData.path(u"home/log-copy.txt"_s);
    await(flows->runExportLogs());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Logs exported successfully."_s);
    EXPECT_EQ(notices[0].title, u"Application logs"_s);
    EXPECT_TRUE(test_support::readFile(*_dialogs.savePath).contains("A line worth keeping"));
    EXPECT_TRUE(_dialogs.suggestedName.startsWith(u"tavrane-logs-"_s));
}

TEST_F(SettingsTransferTest, TheDataFolderOpensInTheFileManager) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
    RecordingFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    await(flows->runOpenConfigFolder());
    EXPECT_EQ(fileManager.shownFolders(),
              QStringList{QUrl::fromLocalFile(QDir(_appData.appData()).filePath(u"KovraDownloader"_s)).toString()});
    EXPECT_TRUE(notices.isEmpty());
}

}  // namespace
