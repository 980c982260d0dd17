// The application reset over a real data folder: the download folder kept and the program
// started again, and a reset that fails part-way telling what remains.

#include "settings_fixture.h"

#include "features/settings/app_reset_flow.h"
#include "flow_notices.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

class AppResetFlowTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        flows = makeAppReset();
        collectNotices(flows.get(), notices);
    }
    void TearDown() override {
        flows.reset();
        SettingsFixture::TearDown();
    }

    std::unique_ptr<AppResetFlow> flows;
    QList<FlowNotice> notices;
};

TEST_F(AppResetFlowTest, ResetKeepsTheDownloadFolderAndRelaunches) {
    const QString media = _appData.path(u"home/Downloads/Tavrane/Video/clip.mp4"_s);
    test_support::writeFile(media, "media");
    const QString appFolder = QDir(_appData.appData()).filePath(u"KovraDownloader"_s);
    ASSERT_TRUE(QFileInfo::exists(appFolder));
    QSignalSpy started(flows.get(), &AppResetFlow::resetStarted);
    await(flows->runResetApp());
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(appFolder));
    EXPECT_TRUE(QFile::exists(media));
    EXPECT_TRUE(_store->keys().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(relaunchRecord()); }, 5s));
    ASSERT_TRUE(waitUntil([&] { return !_exitCodes.isEmpty(); }, 5s));
    EXPECT_TRUE(notices.isEmpty());
}

// The failed reset had removed the history with the rest: the queue stays stopped (a download
// would be written over a new, empty history) and the user is asked to restart.
TEST_F(AppResetFlowTest, AResetThatFailsPartWaySaysWhatRemainsAndAsksForARestart) {
    // Nobody, not even root, can delete a file of the kernel's own file system.
    const QString locked = u"/proc/version"_s;
    _resetFiles.append(locked);
    QSignalSpy failed(flows.get(), &AppResetFlow::resetFailed);
    QSignalSpy told(flows.get(), &AppResetFlow::notice);
    await(flows->runResetApp());

    EXPECT_EQ(failed.count(), 1);
    ASSERT_EQ(notices.size(), 1);
    // The error's text alone on the first line; what remains on a line of its own.
    const QStringList lines = notices[0].message.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << notices[0].message.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"Failed to reset app: Could not remove app data after 3 attempts"_s)) << lines[0];
    EXPECT_TRUE(lines[1].startsWith(u"Still on disk: "_s)) << lines[1];
    EXPECT_TRUE(lines[1].endsWith(locked)) << lines[1];
    // The restart stands beneath the message, where no length of the error pushes it out.
    EXPECT_EQ(told.at(0).at(3).toString(), u"Restart Tavrane to finish the reset."_s);
    EXPECT_EQ(notices[0].kind, AppNotificationKind::error);
    EXPECT_FALSE(QFile::exists(relaunchRecord()));
    EXPECT_TRUE(_exitCodes.isEmpty());
    // A download added now waits for the next start; the log writes on.
    DownloadItem::Fields fields;
    fields.url = u"https://example.com/clip"_s;
    fields.title = u"Clip"_s;
    const DownloadItem added = await(root().downloads()->enqueueDownload(DownloadItem(fields), YtDlpSettings()));
    ASSERT_TRUE(added.id().has_value());
    EXPECT_FALSE(
        waitUntil([&] { return root().downloads()->findById(added.id())->status() != DownloadStatus::pending; }, 500ms))
        << "the queue ran over the new history";
    AppLogger::warning(u"After the failed reset"_s);
    EXPECT_TRUE(await(AppLogger::getLogContent()).contains(u"After the failed reset"_s));
}

}  // namespace
