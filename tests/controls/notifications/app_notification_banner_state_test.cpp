// The life of one banner without a scene: how long each kind stays, the entrance and exit with
// and without animations, and the order of closing, removal and the tap action.

#include "controls/notifications/app_notification_banner_state.h"
#include "support/await.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

TEST(AppNotificationKinds, UpdateBannersStayTwelveSecondsAndTheRestFive) {
    for (const auto& [kind, duration] :
         {std::pair{AppNotificationKind::info, 5s}, std::pair{AppNotificationKind::success, 5s},
          std::pair{AppNotificationKind::warning, 5s}, std::pair{AppNotificationKind::error, 5s},
          std::pair{AppNotificationKind::download, 5s}, std::pair{AppNotificationKind::update, 12s}}) {
        EXPECT_EQ(appNotificationDisplayDuration(kind), duration) << int(kind);
    }
}

// Drives Qt's animations by hand: their time moves only when the test steps it, so that a busy
// machine cannot carry an entrance to its end between two looks of the test. The display time
// stays the system's.
class SteppedAnimations : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    qint64 elapsed() const override { return _now; }
    // One frame's time further, once the animations started meanwhile are taken in (Qt takes
    // them in on the event loop's next turn).
    void step() {
        QCoreApplication::processEvents();
        _now += 16;
        advance();
    }

private:
    qint64 _now = 0;
};

// One banner with a log of what it did, in order.
class BannerState : public ::testing::Test {
protected:
    std::unique_ptr<AppNotificationBannerState> make(std::chrono::milliseconds displayDuration, bool withAction) {
        AppNotification notification{u"Saved"_s, u"Settings"_s};
        if (withAction) {
            notification.onTap = [this] { _log.append(u"action"_s); };
        }
        auto state = std::make_unique<AppNotificationBannerState>(notification, displayDuration);
        state->setRemoval([this] { _log.append(u"removed"_s); });
        return state;
    }

    bool removed() const { return _log.contains(u"removed"_s); }

    QStringList _log;
};

TEST_F(BannerState, EntersWithAnOvershootClosesByItselfAndIsRemovedOnce) {
    SteppedAnimations animations;
    auto state = make(700ms, false);
    double highest = 0;
    QObject::connect(state.get(), &AppNotificationBannerState::progressChanged,
                     [&] { highest = std::max(highest, state->progress()); });
    QElapsedTimer clock;
    clock.start();
    state->start();
    EXPECT_TRUE(state->closeTimerRunning());
    for (int frame = 0; frame < 100 && state->progress() != 1.0; ++frame) {
        animations.step();
    }
    ASSERT_EQ(state->progress(), 1.0);
    EXPECT_GT(highest, 1.0);  // ease-out-back overshoots before it settles
    EXPECT_FALSE(state->dismissed());
    state->start();  // a second start neither restarts the entrance nor the timer
    EXPECT_EQ(state->progress(), 1.0);

    ASSERT_TRUE(test_support::waitUntil([&] { return state->dismissed(); }, std::chrono::milliseconds(5000)));
    // A coarse timer may fire a little early.
    EXPECT_GE(clock.elapsed(), 630);
    EXPECT_FALSE(state->closeTimerRunning());
    EXPECT_FALSE(removed());  // the exit plays first
    ASSERT_TRUE(test_support::waitUntil([&] {
        animations.step();
        return removed();
    }));
    EXPECT_EQ(state->progress(), 0.0);
    state->dismiss();
    QTest::qWait(50);
    EXPECT_EQ(_log, QStringList{u"removed"_s});
}

TEST_F(BannerState, APersistentBannerOutlivesItsDisplayTimeAndClosesOnlyWhenAsked) {
    AppNotification notification{u"Use it"_s, u"Hint"_s};
    notification.persistent = true;
    AppNotificationBannerState state(notification, 100ms);
    state.setRemoval([this] { _log.append(u"removed"_s); });
    state.start();
    EXPECT_FALSE(state.closeTimerRunning());
    ASSERT_TRUE(test_support::waitUntil([&] { return state.progress() == 1.0; }, std::chrono::milliseconds(3000)));
    QTest::qWait(300);  // three display times
    EXPECT_FALSE(state.dismissed());
    EXPECT_EQ(state.progress(), 1.0);
    state.dismiss();
    ASSERT_TRUE(test_support::waitUntil([&] { return removed(); }, std::chrono::milliseconds(3000)));
}

TEST_F(BannerState, ClosingDuringTheEntranceTurnsBackFromWhereItStood) {
    auto state = make(10s, false);
    state->start();
    ASSERT_TRUE(test_support::waitUntil([&] { return state->progress() > 0.3; }, std::chrono::milliseconds(3000)));
    const double before = state->progress();
    state->dismiss();
    // The entrance's curve runs backwards from its place: no jump.
    EXPECT_DOUBLE_EQ(state->progress(), before);
    ASSERT_TRUE(test_support::waitUntil([&] { return state->progress() < before; }, std::chrono::milliseconds(3000)));
    ASSERT_TRUE(test_support::waitUntil([&] { return removed(); }, std::chrono::milliseconds(3000)));
    EXPECT_EQ(state->progress(), 0.0);
}

TEST_F(BannerState, WithoutAnimationsItIsShownAndRemovedAtOnce) {
    auto state = make(10s, false);
    state->setAnimationsOff(true);
    state->start();
    EXPECT_EQ(state->progress(), 1.0);
    state->dismiss();
    EXPECT_TRUE(removed());
    EXPECT_EQ(state->progress(), 0.0);
}

TEST_F(BannerState, AnimationsTurnedOffDuringTheEntranceJumpToShown) {
    SteppedAnimations animations;
    auto state = make(10s, false);
    state->start();
    for (int frame = 0; frame < 3 && state->progress() == 0.0; ++frame) {
        animations.step();
    }
    ASSERT_GT(state->progress(), 0.0);
    ASSERT_LT(state->progress(), 1.0);
    state->setAnimationsOff(true);
    EXPECT_EQ(state->progress(), 1.0);
    EXPECT_TRUE(state->closeTimerRunning());
}

TEST_F(BannerState, ATapClosesTheBannerAndRunsTheActionAfterItsRemoval) {
    auto state = make(10s, true);
    ASSERT_TRUE(state->tappable());
    state->start();
    ASSERT_TRUE(test_support::waitUntil([&] { return state->progress() == 1.0; }, std::chrono::milliseconds(3000)));
    state->activate();
    EXPECT_TRUE(state->dismissed());
    EXPECT_TRUE(_log.isEmpty());
    state->activate();  // a second tap while it closes adds nothing
    ASSERT_TRUE(test_support::waitUntil([&] { return _log.size() == 2; }, std::chrono::milliseconds(3000)))
        << _log.join(u", "_s).toStdString();
    EXPECT_EQ(_log, (QStringList{u"removed"_s, u"action"_s}));
}

TEST_F(BannerState, ATapWhileItAlreadyClosesRunsTheActionAtOnce) {
    auto state = make(10s, true);
    state->start();
    ASSERT_TRUE(test_support::waitUntil([&] { return state->progress() == 1.0; }, std::chrono::milliseconds(3000)));
    state->dismiss();  // the close button or the timer
    state->activate();
    EXPECT_EQ(_log, QStringList{u"action"_s});
    EXPECT_GT(state->progress(), 0.0);  // the exit goes on
    ASSERT_TRUE(test_support::waitUntil([&] { return removed(); }, std::chrono::milliseconds(3000)));
    EXPECT_EQ(_log, (QStringList{u"action"_s, u"removed"_s}));
}

TEST_F(BannerState, WithoutAnActionATapDoesNothing) {
    auto state = make(10s, false);
    state->setAnimationsOff(true);
    state->start();
    state->activate();
    EXPECT_FALSE(state->tappable());
    EXPECT_FALSE(state->dismissed());
    EXPECT_TRUE(state->closeTimerRunning());
}

TEST_F(BannerState, ACancelledBannerNeitherClosesNorIsRemovedNorRunsItsAction) {
    auto state = make(100ms, true);
    state->start();
    ASSERT_TRUE(test_support::waitUntil([&] { return state->progress() > 0; }, std::chrono::milliseconds(3000)));
    state->activate();
    state->cancel();
    EXPECT_FALSE(state->closeTimerRunning());
    QTest::qWait(500);
    EXPECT_TRUE(_log.isEmpty());
    state->dismiss();
    state->activate();
    EXPECT_TRUE(_log.isEmpty());
}

}  // namespace
