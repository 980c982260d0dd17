// The start-up phases over real services in a temporary data folder: the language choice only
// on the first run, a tool check that fails still opening the interface, and the automatic
// update check made at most once per run and never when it is off.

#include "main/startup/app_startup_controller.h"
#include "app_services_fixture.h"

#include "services/storage/preference_keys.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/run_signal.h"
#include "shared/utils/signal_wait.h"
#include "support/qt_printing.h"

#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;
using Phase = AppStartupController::StartupPhase;

namespace {

// A download engine whose preparation fails when told to, and counts its calls. With its tools
// in place, the preparation goes on until the test ends it.
class PreparingEngine : public DownloadRunner {
public:
    // The call is counted before the coroutine can suspend, so a test sees that the preparation
    // has begun while it is still waiting. The failure comes after the wait: with both flags set,
    // nothing is thrown until the test fires the signal.
    QCoro::Task<> initialize() override {
        ++calls;
        if (inPlace) {
            co_await firstSignal(&checked, &RunSignal::fired, std::chrono::milliseconds(-1));
        }
        if (fails) {
            throw FileSystemError(u"the bundled tools are damaged"_s);
        }
    }
    // The flag that makes initialize() wait also gives this answer, so an engine that reports its
    // tools in place is also one whose check stays open.
    bool toolsInPlace() const override { return inPlace; }
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback, YtDlpSettings) override { co_return; }
    QCoro::Task<> cancelDownload(qint64) override { co_return; }

    int calls = 0;
    bool fails = false;
    bool inPlace = false;
    // A Qt signal is not kept for late listeners. A test must see calls reach 1 before it emits
    // this, or the preparation would wait for a signal that has already passed.
    RunSignal checked;
};

// An update source that counts the checks made.
class CountingUpdates : public AppUpdateClient {
public:
    QCoro::Task<QString> currentVersion() override { co_return u"1.0.0.0"_s; }
    QCoro::Task<std::optional<AppRelease>> checkForUpdate() override {
        ++checks;
        co_return std::nullopt;
    }
    QCoro::Task<QString> download(AppRelease, std::function<void(double)>) override {
        // The co_return below is never reached, but it makes this function a coroutine, so the
        // error travels in the returned task and surfaces where that is awaited, not at the call
        // itself.
        throw StateError(u"not offered"_s);
        co_return QString();
    }
    QCoro::Task<bool> install(QString) override { co_return false; }

    int checks = 0;
};

class AppStartupControllerTest : public AppServicesFixture {
protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        await(AppLogger::initialize());
    }
    // Undoes SetUp in reverse: the log is closed first, then the base closes the database and
    // takes the preference store away.
    void TearDown() override {
        AppLogger::close();
        AppServicesFixture::TearDown();
    }

    DownloadRunner& engine() override { return _engine; }
    AppUpdateClient& updates() override { return _updates; }

    void setPreference(const char* key, bool value) {
        // Awaited so that the value is in place before a controller made afterwards reads it.
        await(StorageService::instance().setBool(preferenceKey(key), value));
    }

    // How often the message was logged.
    int logged(const QString& message) {
        // Flushed first, so that a message logged just before the call is counted too.
        AppLogger::flush();
        int times = 0;
        for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
            // The comparison adds 1 for a match and 0 otherwise; only the exact text counts.
            times += entry.message() == message;
        }
        return times;
    }

    // services() hands out pointers to these two, so they have to outlive every composition. They
    // do, because each test keeps its composition as a local.
    PreparingEngine _engine;
    CountingUpdates _updates;
};

TEST_F(AppStartupControllerTest, TheFirstRunAsksForTheLanguageBeforeCheckingTheTools) {
    // Declared before the controller that is given its address, so that it is destroyed after it.
    AppComposition root(services());
    root.start();
    AppStartupController controller;
    controller.setProviders(&root);
    EXPECT_FALSE(controller.begun()) << "no phase is shown before the stored choice is read";
    controller.begin();
    EXPECT_TRUE(controller.begun());
    EXPECT_EQ(controller.phase(), Phase::language);
    // Gives a check that was wrongly posted to the event loop the chance to run, so that the zero
    // below means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(_engine.calls, 0) << "the tools are checked only once the language is chosen";

    // Attached only after begin(), so the count covers just the steps that follow the language
    // choice.
    QSignalSpy phases(&controller, &AppStartupController::phaseChanged);
    controller.continueAfterLanguageSelection();
    ASSERT_TRUE(waitUntil([&] { return controller.phase() == Phase::ready; }));
    EXPECT_EQ(phases.count(), 2) << "checking, then ready";
    EXPECT_EQ(_engine.calls, 1);
    // A second continue (a double tap on the button) starts nothing more.
    controller.continueAfterLanguageSelection();
    EXPECT_EQ(controller.phase(), Phase::ready);
    EXPECT_EQ(_engine.calls, 1);
}

TEST_F(AppStartupControllerTest, LaterRunsCheckTheToolsAtOnceAndAFailedCheckStillOpensTheInterface) {
    setPreference(PreferenceKeys::languageSetupComplete, true);
    _engine.fails = true;
    AppComposition root(services());
    root.start();
    AppStartupController controller;
    QSignalSpy phases(&controller, &AppStartupController::phaseChanged);
    std::vector<Phase> shownFirst;
    // The phase is taken at the moment the signal arrives, since a look after begin() could miss
    // one that had already been replaced.
    QObject::connect(&controller, &AppStartupController::begunChanged, &controller,
                     [&] { shownFirst.push_back(controller.phase()); });
    controller.setProviders(&root);
    controller.begin();
    EXPECT_EQ(shownFirst, std::vector<Phase>{Phase::checking})
        << "the first phase shown is the check, never the language choice";
    ASSERT_TRUE(waitUntil([&] { return controller.phase() == Phase::ready; }));
    EXPECT_EQ(phases.count(), 2) << "checking, then ready";
    // Proves that the interface opened despite a failure, and not because the engine was never
    // asked.
    EXPECT_TRUE(logged(u"Bundled Windows tool setup failed"_s));
}

// Tools in place need no screen of their own: the interface opens at once, on a later run as
// after the first run's language choice, and their check ends behind it, failing or not.
TEST_F(AppStartupControllerTest, ToolsInPlaceAreCheckedBehindTheInterface) {
    _engine.inPlace = true;
    _engine.fails = true;
    // The log is not emptied between the rounds, so the expected count grows: 1 after the first, 2
    // after the second.
    int failures = 0;
    for (const bool languageChosen : {true, false}) {
        setPreference(PreferenceKeys::languageSetupComplete, languageChosen);
        // The engine is shared by both rounds, while the composition and the controller are made
        // anew as for a separate run.
        _engine.calls = 0;
        AppComposition root(services());
        root.start();
        AppStartupController controller;
        std::vector<Phase> shownFirst;
        QObject::connect(&controller, &AppStartupController::begunChanged, &controller,
                         [&] { shownFirst.push_back(controller.phase()); });
        controller.setProviders(&root);
        controller.begin();
        if (!languageChosen) {
            EXPECT_EQ(shownFirst, std::vector<Phase>{Phase::language});
            controller.continueAfterLanguageSelection();
        } else {
            EXPECT_EQ(shownFirst, std::vector<Phase>{Phase::ready}) << "no screen is made for the check";
        }
        // The preparation cannot have ended here, as its signal has not been fired; ready
        // therefore does not depend on its result.
        EXPECT_EQ(controller.phase(), Phase::ready) << "language chosen before: " << languageChosen;
        ASSERT_TRUE(waitUntil([&] { return _engine.calls == 1; })) << "the check runs all the same";
        EXPECT_TRUE(controller.updaterStarted());

        QSignalSpy phases(&controller, &AppStartupController::phaseChanged);
        emit _engine.checked.fired();
        ++failures;
        // Waiting for the log line makes sure the failure has been handled before the phase is
        // looked at again.
        ASSERT_TRUE(waitUntil([&] { return logged(u"Bundled Windows tool setup failed"_s) == failures; }));
        EXPECT_EQ(controller.phase(), Phase::ready);
        EXPECT_EQ(phases.count(), 0) << "the ended check changes nothing on screen";
    }
}

TEST_F(AppStartupControllerTest, ToolsInPlaceAreCheckedOnlyOnceTheInterfaceIsDrawn) {
    setPreference(PreferenceKeys::languageSetupComplete, true);
    _engine.inPlace = true;
    AppComposition root(services());
    root.start();
    QQuickWindow window;
    // The window has a size but is not shown yet, so no frame can have been drawn when begin() is
    // called.
    window.resize(320, 240);
    AppStartupController controller;
    controller.setProviders(&root);
    controller.setWindow(&window);
    controller.begin();
    EXPECT_EQ(controller.phase(), Phase::ready);
    // Starting the tools would compete with the interface's first frame.
    EXPECT_FALSE(waitUntil([&] { return _engine.calls > 0; }, std::chrono::milliseconds(300)))
        << "the check started before any frame was drawn";

    window.show();
    ASSERT_TRUE(waitUntil([&] { return _engine.calls == 1; }));
    // Lets the suspended preparation finish while the controller and the composition still exist;
    // the events processed next would also bring out a second check.
    emit _engine.checked.fired();
    QCoreApplication::processEvents();
    EXPECT_EQ(_engine.calls, 1);
}

TEST_F(AppStartupControllerTest, TheAutomaticUpdateCheckRunsOncePerRunAndNotWhenItIsOff) {
    setPreference(PreferenceKeys::languageSetupComplete, true);
    // Each round stands for one run with its own controller, so the check made in the first does
    // not use up that of the second.
    for (const bool automaticChecks : {true, false}) {
        setPreference(PreferenceKeys::appUpdateAutomaticChecks, automaticChecks);
        _updates.checks = 0;
        AppComposition root(services());
        root.start();
        AppStartupController controller;
        controller.setProviders(&root);
        controller.begin();
        ASSERT_TRUE(waitUntil([&] { return controller.phase() == Phase::ready; }));
        // Holds in both rounds: the updater counts as started even when automatic checks are off
        // and no check is made.
        EXPECT_TRUE(controller.updaterStarted());
        controller.startApplicationUpdater();
        controller.startApplicationUpdater();
        // A check scheduled (wrongly) more than once has run by now.
        ASSERT_TRUE(test_support::drainPostedEvents());
        EXPECT_EQ(_updates.checks, automaticChecks ? 1 : 0) << "automatic checks: " << automaticChecks;
    }
}

}  // namespace
