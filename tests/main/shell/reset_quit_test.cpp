// The end of an application reset as the program goes through it: the queue stops with a
// download running, the data go, the relaunch starts the stand-in program and runs the shell's
// graceful quit, and then the program is taken down in its own order (the settings stored, the
// window with everything in it, then the holders).

#include "shell_fixture.h"

#include "features/settings/app_reset_flow.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/reset/app_reset_service.h"
#include "support/await.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

class ResetQuitTest : public ShellFixture {};

TEST_F(ResetQuitTest, TheResetEndsThroughTheGracefulQuitAndTheProgramComesDownCleanly) {
    start();
    const DownloadItem running = await(_root->downloads()->enqueueDownload(fresh(u"running"_s), {}));
    ASSERT_TRUE(waitUntil([&] { return listed(*running.id())->status() == DownloadStatus::downloading; }));

    // The program's data folder: its settings, database and log.
    const QString data = QDir(_appData.appData()).filePath(u"KovraDownloader"_s);
    ASSERT_TRUE(QFileInfo::exists(data));
    AppResetService reset(AppResetService::operationsOver(_database, _accounts, [data] {
        return AppResetLocations{{data}, {}};
    }));
    const QString standIn = _appData.path(u"install/Tavrane"_s);
    const QString started = _appData.path(u"relaunched"_s);
    test_support::writeExecutable(standIn, "#!/bin/sh\necho started > '" + started.toUtf8() + "'\n");
    AppRelaunchService relaunch(standIn);
    const QPointer<DesktopShell> shell(_shell.get());
    relaunch.registerDesktopQuitHandler([shell]() -> QCoro::Task<> {
        if (shell) {
            co_await shell->quit();
        }
    });
    auto flow = std::make_unique<AppResetFlow>(_root->ytDlpSettings(), _root->downloads(), &_downloadFolders, &reset,
                                               &relaunch);
    flow->resetApp();
    ASSERT_TRUE(waitUntil([&] { return !_window->isVisible(); }, 15s));
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_TRUE(_engine.cancelled.contains(*running.id()));
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(started); }, 5s)) << "the new instance was not started";
    EXPECT_TRUE(_shell->quitting()) << "the window closed other than through the graceful quit";

    // As the program ends: what waits is stored, then the window goes with the screens in it (the
    // flow lives on the settings page), then the holders.
    _root->flushBeforeExit();
    flow.reset();
    _banners.reset();
    _shell.reset();
    _window.reset();
    _root.reset();
}

}  // namespace
