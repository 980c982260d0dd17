// The settings file and the log folder in the desktop's file manager (a stand-in on the private
// bus), and the settings file's path on the clipboard.

#include "settings_fixture.h"

#include "features/settings/file_locations.h"
#include "flow_notices.h"
#include "platform/recording_file_manager.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_support::await;

namespace {

// Holds the flows and the banners they tell for the length of a test.
class FileLocationsTest : public SettingsFixture {
protected:
    void SetUp() override {
        // The base comes first, as makeFileLocations() takes the settings file from the
        // composition built there.
        SettingsFixture::SetUp();
        flows = makeFileLocations();
        collectNotices(flows.get(), notices);
    }
    void TearDown() override {
        // The flows go before the base ends the composition they were made from.
        flows.reset();
        SettingsFixture::TearDown();
    }

    std::unique_ptr<FileLocations> flows;
    QList<FlowNotice> notices;
};

TEST_F(FileLocationsTest, FoldersOpenInTheFileManagerAndThePathGoesToTheClipboard) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
    // Has to be registered on the bus before the flows run, or their calls would not reach it.
    RecordingFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    await(flows->runOpenSettingsFolder());
    await(flows->runOpenLogFolder());
    const QString settingsFile = _settingsFile.getSettingsFilePath().value();
    const QString logFile = await(AppLogger::getLogFilePath()).value();
    // The log opens as a folder, while the settings file is shown as an item, so the two calls
    // land in separate lists. Opening either one tells no banner.
    EXPECT_EQ(fileManager.shownFolders(),
              QStringList{QUrl::fromLocalFile(QFileInfo(logFile).absolutePath()).toString()});
    EXPECT_EQ(fileManager.shownItems(), QStringList{QUrl::fromLocalFile(settingsFile).toString()});
    EXPECT_TRUE(notices.isEmpty());

    // Copying is not awaited: the clipboard and the banner are both expected as soon as the call
    // returns.
    flows->copySettingsPath();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), settingsFile);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Settings path copied to clipboard."_s);
}

}  // namespace
