// The shell's close behaviours, the tray's menu driven directly (no tray host runs here), and the
// graceful quit: once, with the running download stopped and recorded, the settings stored.

#include "shell_fixture.h"

#include "support/await.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

// Checks what a DesktopShell does with close requests, answers to its close dialog, its tray menu
// and direct calls to quit(). Each test calls start() first, then acts on the window or the shell
// and reads the outcome from the window's state, the stored behaviour, quitting(), the log or the
// download engine. A request that would ask opens no dialog until setDialogsAvailable(true) has
// been called. Quitting is a coroutine that stops downloads and stores settings before the window
// closes, so tests await it or poll for its result.
class DesktopShellTest : public ShellFixture {
protected:
    WindowsCloseBehavior stored() { return _root->windowsCloseBehavior()->behavior(); }
    // Events are handled once after close(), so what it posted has run by the return. Callers
    // check the window straight away, without waitUntil.
    void requestClose() {
        _window->close();
        QCoreApplication::processEvents();
    }
    // Awaited, so that the next close request already meets the new behaviour.
    void storeBehavior(WindowsCloseBehavior behavior) { await(_root->windowsCloseBehavior()->setBehavior(behavior)); }
    // A window hidden in the tray counts as closed too; only together with quitting() does this
    // tell a quit from a hide.
    bool closed() const { return !_window->isVisible(); }
};

TEST_F(DesktopShellTest, BeforeTheInterfaceIsReadyACloseRequestThatWouldAskHidesTheWindow) {
    start();
    QSignalSpy asked(_shell.get(), &DesktopShell::closeDialogRequested);
    requestClose();
    EXPECT_FALSE(_window->isVisible());
    EXPECT_EQ(asked.count(), 0);
    EXPECT_FALSE(_shell->quitting());
}

TEST_F(DesktopShellTest, TheDialogAsksOnceAndARememberedMinimizeHidesAtOnceAfterwards) {
    start();
    _shell->setDialogsAvailable(true);
    QSignalSpy asked(_shell.get(), &DesktopShell::closeDialogRequested);
    requestClose();
    requestClose();  // ignored while the dialog is open
    ASSERT_EQ(asked.count(), 1);
    EXPECT_TRUE(_window->isVisible());
    _shell->answerCloseDialog(DesktopShell::CloseAction::minimizeToTray, true);
    ASSERT_TRUE(waitUntil([&] { return !_window->isVisible(); }));
    // Read with no further wait: the remembered answer has to be in place by the time the window
    // is hidden.
    EXPECT_EQ(stored(), WindowsCloseBehavior::minimizeToTray);

    await(_shell->restoreWindow());
    EXPECT_TRUE(_window->isVisible());
    requestClose();
    EXPECT_FALSE(_window->isVisible());
    EXPECT_EQ(asked.count(), 1);
}

// Answers that store nothing, the behaviour staying "ask": cancel (even ticked) keeps the
// window; exit without the tick quits.
struct UnrememberedAnswer {
    DesktopShell::CloseAction action;
    bool remember;
    // The expected result; it also picks the branch of the test and the name of the case.
    bool quits;
};

// GoogleTest finds this by argument lookup and prints it when a case fails: {cancel, true, false}
// reads "Cancel, the box ticked".
void PrintTo(const UnrememberedAnswer& answer, std::ostream* out) {
    *out << (answer.quits ? "Exit" : "Cancel") << (answer.remember ? ", the box ticked" : "");
}

class UnrememberedCloseAnswers : public DesktopShellTest, public ::testing::WithParamInterface<UnrememberedAnswer> {};

TEST_P(UnrememberedCloseAnswers, StoreNothing) {
    start();
    _shell->setDialogsAvailable(true);
    requestClose();
    _shell->answerCloseDialog(GetParam().action, GetParam().remember);
    if (GetParam().quits) {
        ASSERT_TRUE(waitUntil([&] { return closed(); }, 10s));
    } else {
        // Gives a wrong hide or quit the chance to happen before the window is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(_shell->closeDialogOpen());
        EXPECT_TRUE(_window->isVisible());
    }
    EXPECT_EQ(_shell->quitting(), GetParam().quits);
    EXPECT_EQ(stored(), WindowsCloseBehavior::ask);
}

INSTANTIATE_TEST_SUITE_P(CancelAndExit, UnrememberedCloseAnswers,
                         ::testing::Values(UnrememberedAnswer{DesktopShell::CloseAction::cancel, true, false},
                                           UnrememberedAnswer{DesktopShell::CloseAction::exit, false, true}),
                         [](const ::testing::TestParamInfo<UnrememberedAnswer>& info) {
                             // Case names must be unique within the suite: a second value with the
                             // same `quits` would clash here.
                             return info.param.quits ? std::string("Exit") : std::string("Cancel");
                         });

TEST_F(DesktopShellTest, TheTrayMenuOpensAndQuitsWhateverTheStoredBehaviour) {
    start();
    // With this stored, a menu entry that merely closed the window would hide it, and the wait for
    // quitting() below would run out.
    storeBehavior(WindowsCloseBehavior::minimizeToTray);
    ASSERT_TRUE(_shell->tray().exists());
    QMenu* menu = _shell->tray().menu();
    // The separator counts as an action as well: Open, separator, Close.
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), u"Open"_s);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    EXPECT_EQ(menu->actions()[2]->text(), u"Close"_s);

    requestClose();
    EXPECT_FALSE(_window->isVisible());
    _shell->tray().action(u"open"_s)->trigger();
    ASSERT_TRUE(waitUntil([&] { return _window->isVisible(); }));

    _shell->tray().action(u"close"_s)->trigger();
    ASSERT_TRUE(waitUntil([&] { return _shell->quitting() && closed(); }, 10s));
    EXPECT_FALSE(_shell->tray().exists());
}

TEST_F(DesktopShellTest, WithoutATrayTheWindowIsMinimizedNeverHidden) {
    start(false);
    storeBehavior(WindowsCloseBehavior::minimizeToTray);
    EXPECT_FALSE(_shell->trayAvailable());
    requestClose();
    EXPECT_TRUE(_window->isVisible()) << "the window was hidden with no tray to bring it back";
    EXPECT_TRUE(_window->windowStates() & Qt::WindowMinimized);

    storeBehavior(WindowsCloseBehavior::ask);
    // Leaves the minimised state of the first half, so the second request starts from a normal
    // window.
    _window->showNormal();
    requestClose();  // before the interface is ready: would hide
    EXPECT_TRUE(_window->isVisible());
}

// Restoring brings the window back as it was: maximised after it was minimised or put in the tray.
TEST_F(DesktopShellTest, RestoringKeepsAMaximisedWindowMaximised) {
    start();
    _window->showMaximized();
    // Both flags together describe a minimised window that was maximised before. The exact
    // comparison below fails if the minimised flag stays or the maximised one is lost.
    _window->setWindowStates(Qt::WindowMaximized | Qt::WindowMinimized);
    await(_shell->restoreWindow());
    EXPECT_EQ(_window->windowStates(), Qt::WindowStates(Qt::WindowMaximized));
    EXPECT_TRUE(_window->isVisible());

    await(_shell->hideWindow());
    await(_shell->restoreWindow());
    EXPECT_EQ(_window->windowStates(), Qt::WindowStates(Qt::WindowMaximized));
    EXPECT_TRUE(_window->isVisible());
}

// The running download is recorded as the program's end, not the user's cancel: failed, with a
// Retry that goes on from it.
TEST_F(DesktopShellTest, QuittingStopsTheRunningDownloadRecordsItEndedByTheProgramAndRunsOnce) {
    start();
    const DownloadItem running = await(_root->downloads()->enqueueDownload(fresh(u"running"_s), {}));
    // Without this wait the quit could come before the download runs, and there would be nothing
    // to stop.
    ASSERT_TRUE(waitUntil([&] { return listed(*running.id())->status() == DownloadStatus::downloading; }));

    // The task is dropped, not awaited: a QCoro coroutine starts at the call and goes on without
    // it, so the next call comes on top of this one.
    _shell->quit();
    await(_shell->quit());  // asked again while the first runs: nothing more happens
    ASSERT_TRUE(waitUntil([&] { return closed(); }, 10s));
    // The whole list is compared, so a second cancel of the same download would fail here.
    EXPECT_EQ(_engine.cancelled, QList<qint64>{*running.id()});
    EXPECT_EQ(listed(*running.id())->status(), DownloadStatus::failed);
    bool storedFailed = false;
    for (const DownloadItem& item : await(_database.getAllDownloads())) {
        // The list above is the state in memory; this looks for the same end in the database,
        // where one matching row is enough.
        storedFailed |= item.id() == running.id() && item.status() == DownloadStatus::failed;
    }
    EXPECT_TRUE(storedFailed);
    EXPECT_EQ(logText().count(u"Closing Tavrane from the Windows shell"_s), 1);
}

// A graceful quit that fails after it stopped the downloads (here: the window is gone) leaves
// the program running, and the stopped download runs again.
TEST_F(DesktopShellTest, AQuitThatFailsGivesTheStoppedDownloadsBack) {
    start();
    const DownloadItem running = await(_root->downloads()->enqueueDownload(fresh(u"running"_s), {}));
    ASSERT_TRUE(waitUntil([&] { return listed(*running.id())->status() == DownloadStatus::downloading; }));
    // Takes the window from the shell only, while the fixture still holds it: the quit gets as far
    // as stopping the download and then fails.
    _shell->setWindow(nullptr);
    await(_shell->quit(), 10s);
    EXPECT_TRUE(logText().contains(u"Graceful Windows exit failed"_s));
    // One start from the queueing and one after the failed quit; the id is then compared for both.
    ASSERT_TRUE(waitUntil([&] { return _engine.started.size() == 2; })) << "the stopped download did not run again";
    EXPECT_EQ(_engine.started, (QList<qint64>{*running.id(), *running.id()}));
    ASSERT_TRUE(waitUntil([&] { return listed(*running.id())->status() == DownloadStatus::downloading; }));
}

TEST_F(DesktopShellTest, TheGracefulQuitStoresAChangeMadeJustBeforeIt) {
    start();
    // An hour's quiet period keeps the change from being stored by its own delay during the test,
    // which leaves the quit to store it.
    _root->appearanceSettings()->setQuietPeriod(1h);
    std::optional<nlohmann::ordered_json> scaleWhenClosed;
    // The stored value is taken at the moment the window hides. Read after the quit, it would also
    // look right if the change had been stored too late.
    QObject::connect(_window.get(), &QWindow::visibleChanged, [&](bool visible) {
        if (!visible) {
            scaleWhenClosed = _store->value(u"accessibility_text_scale"_s);
        }
    });
    _root->appearanceSettings()->setTextScale(1.4);
    await(_shell->quit(), 10s);
    EXPECT_TRUE(closed());
    // An empty optional differs from 1.4, so this fails as well if the window never hid.
    EXPECT_EQ(scaleWhenClosed, nlohmann::ordered_json(1.4)) << "the window closed before the change was stored";
}

}  // namespace
