// A close request while the program's root component is still in its start-up phases (the first
// run's language choice, the tools being put in place), answered by the shell that root holds:
// there is no close dialog yet, so a request that would ask puts the window away (hidden to the
// tray, or minimised where no tray could bring it back), and a stored "exit" quits.

#include "shell_fixture.h"

#include "main/startup/app_startup_controller.h"
#include "services/storage/preference_keys.h"
#include "support/await.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;
using Phase = AppStartupController::StartupPhase;

namespace {

struct EarlyClose {
    const char* name;
    Phase phase;
    WindowsCloseBehavior stored;
    bool tray;
    // What the window is then: put in the tray, minimised, or closed by the graceful quit.
    enum class Outcome { hidden, minimized, quit } outcome;
};

void PrintTo(const EarlyClose& close, std::ostream* out) {
    *out << close.name;
}

class CloseDuringStartUp : public ShellFixture, public ::testing::WithParamInterface<EarlyClose> {
protected:
    Phase shownPhase() const {
        QQuickItem* root = _window->contentItem()->childItems().value(0);
        return root ? Phase(root->property("phase").toInt()) : Phase::ready;
    }
};

TEST_P(CloseDuringStartUp, IsAnsweredWithoutTheDialog) {
    const EarlyClose& test = GetParam();
    StorageService& preferences = StorageService::instance();
    if (test.phase == Phase::checking) {
        await(preferences.setBool(preferenceKey(PreferenceKeys::languageSetupComplete), true));
        _engine.holdSetUp = true;
    }
    await(preferences.setInt(preferenceKey(PreferenceKeys::windowsCloseBehavior), int(test.stored)));
    DesktopShell* shell = startInterface(test.tray);
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(shownPhase(), test.phase);
    ASSERT_EQ(_root->windowsCloseBehavior()->behavior(), test.stored);
    QSignalSpy asked(shell, &DesktopShell::closeDialogRequested);
    // Nothing waits to be stored, as after a moment on the screen: the quit then has nothing to
    // wait for and closes the window at once, a close Qt drops while the window's own close()
    // that asked for the quit is still under way.
    ASSERT_TRUE(await(_root->flush()));
    await(_database.flushScheduledWrites());

    // As the title bar's Close does.
    _window->close();
    switch (test.outcome) {
    case EarlyClose::Outcome::hidden: EXPECT_TRUE(waitUntil([&] { return !_window->isVisible(); })); break;
    case EarlyClose::Outcome::minimized:
        EXPECT_TRUE(waitUntil([&] { return bool(_window->windowStates() & Qt::WindowMinimized); }));
        EXPECT_TRUE(_window->isVisible()) << "hidden with no tray to bring it back";
        break;
    case EarlyClose::Outcome::quit:
        EXPECT_TRUE(waitUntil([&] { return shell->quitting() && !_window->isVisible(); }, 10s));
        break;
    }
    EXPECT_EQ(shell->quitting(), test.outcome == EarlyClose::Outcome::quit);
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(shownPhase(), test.phase);
    emit _engine.setUpReleased.fired();
}

INSTANTIATE_TEST_SUITE_P(LanguageAndChecking, CloseDuringStartUp,
                         ::testing::Values(EarlyClose{"LanguageAskWithTray", Phase::language, WindowsCloseBehavior::ask,
                                                      true, EarlyClose::Outcome::hidden},
                                           EarlyClose{"LanguageAskWithoutTray", Phase::language,
                                                      WindowsCloseBehavior::ask, false, EarlyClose::Outcome::minimized},
                                           EarlyClose{"LanguageExit", Phase::language, WindowsCloseBehavior::exit,
                                                      false, EarlyClose::Outcome::quit},
                                           EarlyClose{"CheckingAskWithoutTray", Phase::checking,
                                                      WindowsCloseBehavior::ask, false, EarlyClose::Outcome::minimized},
                                           EarlyClose{"CheckingExit", Phase::checking, WindowsCloseBehavior::exit, true,
                                                      EarlyClose::Outcome::quit}),
                         [](const ::testing::TestParamInfo<EarlyClose>& info) { return std::string(info.param.name); });

}  // namespace
