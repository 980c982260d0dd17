// The notification centre with the real banner in a real window: which host a banner goes to,
// one banner at a time, how long each stays, taps with and without an action, closing during
// the entrance, reduced motion, placement above the clearance and inset, and what assistive
// technology is told.

#include "qml_harness.h"
#include "support/qt_printing.h"

#include "controls/notifications/app_notification_banner_state.h"
#include "controls/notifications/app_notification_center.h"
#include "controls/notifications/app_notification_host.h"
#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "support/await.h"
#include "support/qt_waits.h"

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QAccessible>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A window laid out like the program's: a root area with its host over everything, and inside
// it a page area beside an 80 wide rail with a host of its own.
const QString kScene =
    uR"(
Window {
    id: window
    width: %1; height: 700; visible: true
    property int taps: 0
    property int screenClicks: 0
    function showFromScript(context, actionLabel, withAction) {
        AppNotificationCenter.show(context, "Download added to the queue.", "Download started",
            AppNotificationKind.AppNotificationKind.download, actionLabel, withAction ? function() { window.taps++ } : null)
    }
    Item {
        objectName: "rootArea"
        anchors.fill: parent
        Item {
            objectName: "pageArea"
            anchors.fill: parent
            anchors.leftMargin: 80
            Rectangle {
                objectName: "screen"
                anchors.fill: parent
                Item { objectName: "deep" }
                MouseArea { anchors.fill: parent; onClicked: window.screenClicks++ }
                AppDialog { objectName: "dialog"; Item { objectName: "inDialog" } }
            }
            AppNotificationHost { objectName: "pageHost"; anchors.fill: parent; bottomClearance: %2; bottomInset: %3 }
        }
        AppNotificationHost { objectName: "rootHost"; anchors.fill: parent }
    }
    Item { objectName: "outside" }
}
)"_s;

// Reads the state object through the banner's QML property "notification". A null banner, or a
// property that holds something else, gives null, so the result of show() can be passed straight
// in. The pointer is good only while the banner's state exists.
AppNotificationBannerState* stateOf(QQuickItem* banner) {
    return banner ? banner->property("notification").value<AppNotificationBannerState*>() : nullptr;
}

// Attached properties such as Accessible.ignored are not found by QObject::property(), so the text
// is evaluated as QML, in the context the item was created in and with the item as its scope.
QVariant attached(QQuickItem* item, const QString& expression) {
    QQmlExpression evaluation(qmlContext(item), item, expression);
    return evaluation.evaluate();
}

// A test sets motion and language, calls open() for a fresh window, shows a banner and then looks
// at the centre, the banner item and its state. The centre and the theme and localization
// controllers are shared by all tests of the process, so whatever a test changes in them has to be
// put back in TearDown(). With reduced motion a banner stands at its end state as soon as show()
// returns; with motion the tests have to wait for it.
class NotificationCenter : public ::testing::Test {
protected:
    // Called by gtest also after a failed ASSERT in the test, so the shared settings come back
    // either way.
    void TearDown() override {
        // The window goes first, and its scene with it, so the resets below do not play out on a
        // banner that is still shown.
        _window.reset();
        _center->setDisplayTimeScale(1);
        ThemeController::instance()->setInputs({});
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        // Read last, so that warnings raised while the window is destroyed count too. A single QML
        // warning fails the test.
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n');
    }

    // Starts from fresh inputs and replaces the whole set, so any other theme input given before
    // falls back to its default.
    void setMotion(AppMotionMode mode) {
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = mode});
        ThemeController::instance()->setInputs(inputs);
    }

    // Each arg() call fills the lowest marker left in the scene, so the order width, clearance,
    // inset must match %1, %2 and %3. The default of 400 leaves a page of 320 beside the 80 wide
    // rail. A second call makes the new window before the old one is destroyed, and item() then
    // searches the new one.
    void open(int width = 400, qreal clearance = 0, qreal inset = 0) {
        _window.reset(
            qobject_cast<QQuickWindow*>(_harness.create(kScene.arg(width).arg(clearance).arg(inset)).release()));
        ASSERT_NE(_window, nullptr) << _harness.warnings().join(u'\n');
        ASSERT_TRUE(test_support::waitForExposed(_window.get()));
    }

    // Searches the whole object tree under the window by objectName and gives null when no item
    // has that name. The dialog is looked up as a plain QObject instead.
    QQuickItem* item(const QString& name) const { return _window->findChild<QQuickItem*>(name); }

    // The context is the page's "screen", so the banner belongs in the page's host. The return
    // value is whatever the centre shows afterwards, which would be the earlier banner if no new
    // one could be made. Without onTap the banner has no action and cannot be tapped.
    QQuickItem* show(AppNotificationKind kind = AppNotificationKind::info, std::function<void()> onTap = {}) {
        _center->show(item(u"screen"_s),
                      {u"Download added to the queue."_s, u"Download started"_s, kind, {}, std::move(onTap)});
        return _center->shownBanner();
    }

    // The point is given in the target's own coordinates and turned into window coordinates: (100,
    // 100) on "screen" becomes (180, 100), because the page starts 80 in. The event goes to the
    // window, so whatever lies on top at that point gets it, not necessarily the target. The tests
    // about taps passing through or being kept rely on this.
    void click(QQuickItem* target, QPointF at) {
        const QPoint point = target->mapToScene(at).toPoint();
        QTest::mouseMove(_window.get(), point);
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, point);
    }
    // On the banner's text, away from the close button.
    void tapBanner(QQuickItem* banner) { click(banner, {100, banner->height() / 2}); }
    // Looks for the button inside the given banner and clicks its middle, wherever the banner
    // stands at that moment of its slide.
    void clickClose(QQuickItem* banner) {
        QQuickItem* close = banner->findChild<QQuickItem*>(u"bannerCloseButton"_s);
        ASSERT_NE(close, nullptr);
        click(close, {close->width() / 2, close->height() / 2});
    }

    // The shown banner closes by itself and is removed.
    void waitUntilRemoved() {
        // Returns as soon as the centre has no banner. The 10 seconds are only an upper bound for
        // a slow machine, not a time the banner should last.
        EXPECT_TRUE(test_support::waitUntil([&] { return _center->shownBanner() == nullptr; },
                                            std::chrono::milliseconds(10000)));
    }

    // The one shared centre, not owned here; the display time scale set on it outlives the test
    // unless it is reset.
    AppNotificationCenter* _center = AppNotificationCenter::instance();
    // Declared before the window, so that it is destroyed after it.
    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
};

TEST_F(NotificationCenter, ABannerGoesToTheNearestHostAroundItsContext) {
    open();
    // "deep" and "screen" lie inside the page, so the search outwards meets the page's host before
    // the root's. An area counts the host declared directly in it as its own, and a host is its
    // own nearest host. "outside" hangs beside the root area, where going outwards meets no host.
    const struct {
        const char* context;
        const char* host;
    } cases[] = {
        {"deep", "pageHost"},     {"screen", "pageHost"},   {"pageArea", "pageHost"}, {"pageHost", "pageHost"},
        {"rootArea", "rootHost"}, {"rootHost", "rootHost"}, {"outside", nullptr},
    };
    for (const auto& [context, host] : cases) {
        QQuickItem* expected = host ? item(QString::fromLatin1(host)) : nullptr;
        EXPECT_EQ(AppNotificationCenter::hostFor(item(QString::fromLatin1(context))), expected) << context;
    }
    // A null context is allowed and simply has no host.
    EXPECT_EQ(AppNotificationCenter::hostFor(nullptr), nullptr);
}

TEST_F(NotificationCenter, ABannerFromADialogGoesToTheHostOfThePageThatHoldsIt) {
    setMotion(AppMotionMode::reduced);
    open();
    QObject* dialog = _window->findChild<QObject*>(u"dialog"_s);
    QMetaObject::invokeMethod(dialog, "open");
    // Opening need not be finished when the call returns, and only an open dialog has its content
    // on the overlay, which is the case to test.
    ASSERT_TRUE(test_support::waitUntil([&] { return dialog->property("opened").toBool(); }));
    // The dialog lies on the window's overlay, but belongs to the screen it was declared in.
    EXPECT_EQ(AppNotificationCenter::hostFor(_window->findChild<QQuickItem*>(u"inDialog"_s)), item(u"pageHost"_s));
    // Here the dialog object itself is the context, not an item inside it, and the message and
    // title are passed loosely instead of as an AppNotification.
    _center->show(dialog, u"Preset saved"_s, u"Presets"_s);
    ASSERT_NE(_center->shownBanner(), nullptr);
    EXPECT_EQ(_center->shownBanner()->parentItem(), item(u"pageHost"_s));
}

TEST_F(NotificationCenter, WithoutAHostNothingIsShownAndTheShownBannerStays) {
    setMotion(AppMotionMode::reduced);
    open();
    QQuickItem* shown = show();
    ASSERT_NE(shown, nullptr);
    // "outside" has no host around it, so this request is dropped. The centre must find that out
    // before it takes the shown banner away.
    _center->show(item(u"outside"_s), {u"Lost"_s, u"Nowhere"_s});
    EXPECT_EQ(_center->shownBanner(), shown);
    EXPECT_TRUE(shown->isVisible());
    // The root's host must not step in for a context that lies outside it.
    EXPECT_EQ(item(u"rootHost"_s)->childItems().size(), 0);
}

TEST_F(NotificationCenter, ABannerThatCannotBeMadeLeavesTheShownOneInPlace) {
    setMotion(AppMotionMode::reduced);
    open();
    QQuickItem* shown = show();
    ASSERT_NE(shown, nullptr);
    // A host made outside QML has no engine to make a banner with.
    auto* engineless = new AppNotificationHost(item(u"rootArea"_s));
    // Placed inside the new host, so the search for a host ends there and not at the root's host
    // beside it.
    auto* context = new QQuickItem(engineless);
    _center->show(context, {u"Lost"_s, u"Nowhere"_s});
    EXPECT_EQ(_center->shownBanner(), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->parentItem(), item(u"pageHost"_s));
    // The context is still the host's only child, so the failed attempt left no half-made banner
    // behind.
    EXPECT_TRUE(engineless->childItems() == QList<QQuickItem*>{context});
}

TEST_F(NotificationCenter, ANewBannerReplacesTheShownOneAtOnceAndRunsItsOwnFullTime) {
    open();
    _center->setDisplayTimeScale(0.1);  // 500 ms for both
    // A QPointer turns null when its object is deleted. The checks below can thus tell a banner
    // taken out of its host from one that is already destroyed.
    QPointer<QQuickItem> first = show();
    ASSERT_NE(first, nullptr);
    AppNotificationBannerState* firstState = stateOf(first);
    ASSERT_TRUE(firstState->closeTimerRunning());
    // Uses up 200 of the first banner's 500 ms. A second banner that took over the old timer would
    // have only about 300 left.
    QTest::qWait(200);
    QQuickItem* second = show(AppNotificationKind::success);
    ASSERT_NE(second, first.data());
    // The second plays its own entrance.
    EXPECT_LT(stateOf(second)->progress(), 1.0);
    // The first leaves without an exit: gone from its host and out of sight now, its timer stopped.
    ASSERT_NE(first, nullptr);
    // Read straight after the replacement, with no turn of the event loop in between, while the
    // first banner and its state still exist.
    EXPECT_FALSE(firstState->closeTimerRunning());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parentItem(), nullptr);
    EXPECT_EQ(item(u"pageHost"_s)->childItems(), QList<QQuickItem*>{second});
    // The second's timer runs from its own start for its own 500 ms, not what was left of the
    // first's; when it fires, the second closes.
    EXPECT_TRUE(stateOf(second)->closeTimerRunning());
    EXPECT_EQ(stateOf(second)->closeTimerInterval(), std::chrono::milliseconds(500));
    // The replaced banner is deleted a little later, once the event loop runs, not inside the call
    // that replaced it.
    EXPECT_TRUE(test_support::waitUntil([&] { return first.isNull(); }, std::chrono::milliseconds(1000)));
    // Waits for the start of closing, not for removal: the exit still plays in between, so the
    // state can be asked about its timer on the next line.
    ASSERT_TRUE(test_support::waitUntil([&] { return stateOf(second)->dismissed(); }, std::chrono::milliseconds(5000)));
    EXPECT_FALSE(stateOf(second)->closeTimerRunning());
    waitUntilRemoved();
    EXPECT_TRUE(item(u"pageHost"_s)->childItems().isEmpty());
}

// The slide and scale overshoot on the way in; the fade follows the animation in a straight
// line, so the banner is still see-through while it overshoots.
TEST_F(NotificationCenter, TheFadeFollowsTheAnimationValueInAStraightLine) {
    open();
    QQuickItem* banner = show();
    AppNotificationBannerState* state = stateOf(banner);
    ASSERT_NE(state, nullptr);
    bool overshot = false;
    // Checks every step of the animation as it happens. value() runs straight from 0 to 1 while
    // progress() follows the curve and passes 1 before the end, so a fade bound to progress()
    // would be opaque too early. The banner is the connection's context, so the checks end with
    // it.
    QObject::connect(state, &AppNotificationBannerState::progressChanged, banner, [&] {
        EXPECT_DOUBLE_EQ(banner->opacity(), state->value());
        if (state->progress() > 1.0) {
            overshot = true;
            EXPECT_LT(banner->opacity(), 1.0);
        }
    });
    // Waits on value(), because progress() already crosses 1 on its way into the overshoot, before
    // the animation is over.
    ASSERT_TRUE(test_support::waitUntil([&] { return state->value() == 1.0; }, std::chrono::milliseconds(3000)));
    // Makes sure the check inside the handler ran at all; without an overshoot it would pass
    // unseen.
    EXPECT_TRUE(overshot);
    EXPECT_EQ(banner->opacity(), 1.0);
}

TEST_F(NotificationCenter, TheCloseButtonShowsOneTooltipWithTheThemesRadius) {
    setMotion(AppMotionMode::reduced);
    open();
    QQuickItem* banner = show();
    QQuickItem* close = banner->findChild<QQuickItem*>(u"bannerCloseButton"_s);
    ASSERT_NE(close, nullptr);
    // Only hovers, since a click would close the banner along with its tooltip.
    QTest::mouseMove(_window.get(), close->mapToScene({close->width() / 2, close->height() / 2}).toPoint());
    const auto tooltips = [&] {
        QList<QObject*> made;
        // Found by class name, because Qt keeps the tooltip's C++ class private. inherits() also
        // matches types built on it.
        for (QObject* object : banner->findChildren<QObject*>()) {
            if (object->inherits("QQuickToolTip")) {
                made << object;
            }
        }
        return made;
    };
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            const QList<QObject*> made = tooltips();
            return std::any_of(made.begin(), made.end(), [](QObject* tip) { return tip->property("opened").toBool(); });
        },
        std::chrono::milliseconds(3000)));
    // Fetched again after the wait and counted whether open or not, so a second tooltip that
    // exists but stays closed fails the test too.
    const QList<QObject*> tips = tooltips();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips[0]->property("text").toString(), u"Dismiss"_s);
    auto* background = tips[0]->property("background").value<QQuickItem*>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->property("radius").toDouble(), 10.0);
}

TEST_F(NotificationCenter, UpdateBannersStayLongerThanEveryOtherKind) {
    setMotion(AppMotionMode::reduced);
    open();
    _center->setDisplayTimeScale(0.05);  // 250 ms, 600 ms for an update
    // The scale applies to both times: 5000 ms times 0.05 is 250, and 12000 ms times 0.05 is 600.
    // The timer's interval is compared, not the time that passed, so a busy machine does not upset
    // the result.
    for (const auto& [kind, expected] :
         {std::pair{AppNotificationKind::info, 250}, std::pair{AppNotificationKind::update, 600}}) {
        AppNotificationBannerState* state = stateOf(show(kind));
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->closeTimerRunning()) << int(kind);
        EXPECT_EQ(state->closeTimerInterval(), std::chrono::milliseconds(expected)) << int(kind);
        // Lets this banner close through its own timer, so that the next kind starts with none
        // shown.
        waitUntilRemoved();
    }
}

TEST_F(NotificationCenter, EachKindHasItsIconAndAccentColour) {
    setMotion(AppMotionMode::reduced);
    open();
    const ThemeColors* colors = ThemeController::instance()->colors();
    const struct {
        AppNotificationKind kind;
        const char* icon;
        const char* accent;
    } cases[] = {
        {AppNotificationKind::info, "info", "primary"},
        {AppNotificationKind::success, "check_circle", "tertiary"},
        {AppNotificationKind::warning, "warning", "tertiary"},
        {AppNotificationKind::error, "error", "error"},
        {AppNotificationKind::download, "download", "secondary"},
        {AppNotificationKind::update, "system_update", "primary"},
    };
    // The accent is named by its palette property and compared with the current theme's colour, so
    // a new palette does not break the test. Info and update share "primary", success and warning
    // share "tertiary"; the icon tells them apart. Each show() replaces the banner of the turn
    // before.
    for (const auto& [kind, icon, accent] : cases) {
        QQuickItem* banner = show(kind);
        EXPECT_EQ(banner->property("iconName").toString(), QString::fromLatin1(icon)) << int(kind);
        EXPECT_EQ(banner->property("accent").value<QColor>(), colors->property(accent).value<QColor>()) << int(kind);
    }
}

TEST_F(NotificationCenter, ATapRunsTheActionOnceTheBannerHasClosed) {
    open();
    // From C++ with a function, and from QML with a script function.
    int cppTaps = 0;
    // Both ways return the shown banner, so the loop below can put them through the same steps.
    const std::function<QQuickItem*()> ways[] = {
        [&] { return show(AppNotificationKind::download, [&] { ++cppTaps; }); },
        [&] {
            // Parameters of a QML function without types are QVariants, so each argument has to be
            // wrapped as one or the call finds no matching function.
            QMetaObject::invokeMethod(_window.get(), "showFromScript",
                                      Q_ARG(QVariant, QVariant::fromValue(item(u"deep"_s))),
                                      Q_ARG(QVariant, u"View downloads"_s), Q_ARG(QVariant, true));
            return _center->shownBanner();
        },
    };
    // Adds the C++ and the script counter, so one expectation fits both ways: the sum is 0 before
    // and 1 after the first removal, then 1 before and 2 after the second.
    const auto taps = [&] { return cppTaps + _window->property("taps").toInt(); };
    for (int way = 0; way < 2; ++way) {
        QQuickItem* banner = ways[way]();
        ASSERT_NE(banner, nullptr) << way;
        // Lets the entrance end first, so that the tap meets a banner at rest.
        ASSERT_TRUE(test_support::waitUntil([&] { return stateOf(banner)->progress() == 1.0; },
                                            std::chrono::milliseconds(3000)));
        tapBanner(banner);
        EXPECT_TRUE(stateOf(banner)->dismissed()) << way;
        EXPECT_EQ(taps(), way) << way;  // not before the banner has gone
        waitUntilRemoved();
        EXPECT_EQ(taps(), way + 1) << way;
    }
    // The second tap raised only the script's counter, so the C++ action of the first banner did
    // not run again.
    EXPECT_EQ(cppTaps, 1);
}

TEST_F(NotificationCenter, WithoutAnActionATapLeavesTheBannerAndItsActionTextIsOnlyText) {
    setMotion(AppMotionMode::reduced);
    open();
    // Once with no action text and once with a text but no function behind it. The text alone must
    // not make the banner tappable.
    for (const QString& actionLabel : {QString(), u"View downloads"_s}) {
        QMetaObject::invokeMethod(_window.get(), "showFromScript",
                                  Q_ARG(QVariant, QVariant::fromValue(item(u"screen"_s))), Q_ARG(QVariant, actionLabel),
                                  Q_ARG(QVariant, false));
        QQuickItem* banner = _center->shownBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(stateOf(banner)->tappable());
        bool actionTextShown = false;
        for (QQuickItem* child : banner->findChildren<QQuickItem*>()) {
            // An item without a property "english" yields an empty string and does not match.
            // Visibility counts as well, because the text item may exist while hidden.
            actionTextShown |= child->property("english").toString() == u"View downloads"_s && child->isVisible();
        }
        EXPECT_EQ(actionTextShown, !actionLabel.isEmpty());
        tapBanner(banner);
        // Gives a wrongly started close a moment to show itself before the banner is checked.
        QTest::qWait(50);
        EXPECT_FALSE(stateOf(banner)->dismissed()) << actionLabel;
        EXPECT_EQ(_center->shownBanner(), banner);
    }
    EXPECT_EQ(_window->property("taps").toInt(), 0);
    // The banner keeps its taps from the screen below; the rest of the host lets them through.
    EXPECT_EQ(_window->property("screenClicks").toInt(), 0);
    // Far above the banner, which sits at the bottom of the 700 high window, but still under the
    // page's host. The count of 1 shows that the host itself does not swallow clicks.
    click(item(u"screen"_s), {100, 100});
    EXPECT_EQ(_window->property("screenClicks").toInt(), 1);
}

TEST_F(NotificationCenter, TheCloseButtonDuringTheEntranceTurnsTheBannerBack) {
    setMotion(AppMotionMode::full);
    open();
    // Held as a QPointer because the banner is to be deleted within this test.
    QPointer<QQuickItem> banner = show();
    AppNotificationBannerState* state = stateOf(banner);
    // Closed as soon as the entrance has begun (a loaded machine may have let it finish: the
    // turn back from mid-way is the banner state's own test).
    ASSERT_TRUE(test_support::waitUntil([&] { return state->progress() > 0; }, std::chrono::milliseconds(3000)));
    clickClose(banner);
    EXPECT_TRUE(state->dismissed());
    waitUntilRemoved();
    // The centre lets go of the banner first and its deletion follows, so this is a wait of its
    // own.
    EXPECT_TRUE(test_support::waitUntil([&] { return banner.isNull(); }, std::chrono::milliseconds(1000)));
}

TEST_F(NotificationCenter, WithReducedMotionABannerAppearsAndGoesWithoutAnimation) {
    setMotion(AppMotionMode::reduced);
    open();
    QPointer<QQuickItem> banner = show();
    // Read right after show(), without waiting, so even a very short entrance would fail here.
    EXPECT_EQ(stateOf(banner)->progress(), 1.0);
    EXPECT_EQ(banner->opacity(), 1.0);
    clickClose(banner);
    EXPECT_EQ(_center->shownBanner(), nullptr);
    // Whether the deletion has already happened when the click returns is left open; a banner that
    // still exists must at least be out of sight.
    EXPECT_TRUE(banner.isNull() || !banner->isVisible());
}

TEST_F(NotificationCenter, TheBannerFloatsAboveTheClearanceAndTheSystemInset) {
    setMotion(AppMotionMode::reduced);
    // In these rows the gap is the clearance plus 12 plus the inset, with 2 in place of an inset
    // of 0: 82 + 12 + 10 = 104, 82 + 12 + 2 = 96, and 12 + 2 = 14 without a clearance. In width,
    // 320 less 12 on both sides is 296, while a page of 1200 is capped at 660 and leaves (1200 -
    // 660) / 2 = 270 on each side.
    const struct {
        int windowWidth;
        qreal clearance;
        qreal inset;
        qreal bottomGap;
        // Only its left edge and width are compared; the zeros for top and height are fillers.
        QRectF area;  // in the window
    } cases[] = {
        // 320 wide beside the rail: 12 from each side.
        {400, 82, 10, 82 + 12 + 10, {80 + 12, 0, 296, 0}},
        {400, 82, 0, 82 + 12 + 2, {80 + 12, 0, 296, 0}},
        {400, 0, 0, 12 + 2, {80 + 12, 0, 296, 0}},
        // 1200 wide: at most 660, centred.
        {1280, 82, 0, 82 + 12 + 2, {80 + 270, 0, 660, 0}},
    };
    for (const auto& [width, clearance, inset, bottomGap, area] : cases) {
        // Each row gets a window of its own, which also does away with the banner of the row
        // before.
        open(width, clearance, inset);
        QQuickItem* banner = show();
        ASSERT_NE(banner, nullptr);
        // Mapped to the window, so the 80 of the rail is part of the left edge, as in the table.
        // Reduced motion matters here: a banner still sliding or scaled would be measured off its
        // place.
        const QRectF placed = banner->mapRectToScene(QRectF(0, 0, banner->width(), banner->height()));
        EXPECT_DOUBLE_EQ(placed.left(), area.left()) << width << " " << clearance;
        EXPECT_DOUBLE_EQ(placed.width(), area.width()) << width << " " << clearance;
        // For the first row the lower edge is expected at 700 - 104 = 596.
        EXPECT_DOUBLE_EQ(placed.bottom(), 700 - bottomGap) << width << " " << clearance << " " << inset;
        EXPECT_GT(placed.height(), 60);
    }
}

// What the application told assistive technology while a test listened: (event, object).
QList<std::pair<QAccessible::Event, QObject*>> accessibilityEvents;

// Qt takes a plain function as its handler, with no room for a capture, which is why the list
// lives outside the tests. The event is gone after the call, so its type and object are copied.
// The object pointers are meant for comparing only, since their objects may be deleted later.
void recordAccessibilityEvent(QAccessibleEvent* event) {
    accessibilityEvents.append({event->type(), event->object()});
}

// Assistive technology is on for the scope, as a screen reader turns it on, and the
// application's events are recorded.
struct AccessibilityListener {
    // Qt reports accessibility events only while accessibility is active, so the handler alone
    // would hear nothing. The old list is emptied before the handler goes in. A platform without
    // accessibility support gives null, which the first test using this struct checks for.
    AccessibilityListener() : platform(QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        accessibilityEvents.clear();
        QAccessible::installUpdateHandler(recordAccessibilityEvent);
        if (platform) {
            platform->setActive(true);
        }
    }
    // Undoes both steps, so that later tests run without accessibility and with Qt's own handling
    // of its events.
    ~AccessibilityListener() {
        if (platform) {
            platform->setActive(false);
        }
        QAccessible::installUpdateHandler(nullptr);
    }
    // Belongs to the platform integration; it is only switched on and off here.
    QPlatformAccessibility* platform;
};

// An object without an accessible interface gives an empty name, so a comparison with the expected
// text fails instead of crashing.
QString accessibleName(QObject* object) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
    return element ? element->text(QAccessible::Name) : QString();
}

TEST_F(NotificationCenter, AssistiveTechnologyHearsTheBannerInTheInterfaceLanguage) {
    setMotion(AppMotionMode::reduced);
    LocalizationController::instance()->setOption(AppLocaleOption::persian);
    open();
    // Made after open(), so the window's own appearance is not recorded. As a local it also ends
    // before TearDown() destroys the window.
    const AccessibilityListener listener;
    ASSERT_NE(listener.platform, nullptr);
    for (const bool withAction : {true, false}) {
        // Drops the events of the turn before, so that the alert found below must come from this
        // banner.
        accessibilityEvents.clear();
        QMetaObject::invokeMethod(_window.get(), "showFromScript",
                                  Q_ARG(QVariant, QVariant::fromValue(item(u"screen"_s))),
                                  Q_ARG(QVariant, u"View downloads"_s), Q_ARG(QVariant, withAction));
        QQuickItem* banner = _center->shownBanner();
        ASSERT_NE(banner, nullptr);
        // Announced as an alert that reads its title and message.
        EXPECT_TRUE(accessibilityEvents.contains(std::pair<QAccessible::Event, QObject*>{QAccessible::Alert, banner}));
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(banner);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(alert->text(QAccessible::Name), u"دانلود آغاز شد: دانلود به صف افزوده شد."_s);
        EXPECT_EQ(accessibleName(banner->findChild<QQuickItem*>(u"bannerCloseButton"_s)), u"رد کردن"_s);
        // Only a banner with an action is a button, named by its action text, reached with Tab.
        QQuickItem* tapArea = banner->findChild<QQuickItem*>(u"bannerTapArea"_s);
        // Without an action the tap area has to vanish for a screen reader and for the Tab key
        // alike; either one alone would leave a button that does nothing.
        EXPECT_EQ(attached(tapArea, u"Accessible.ignored"_s).toBool(), !withAction);
        EXPECT_EQ(tapArea->activeFocusOnTab(), withAction);
        if (withAction) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(tapArea)->role(), QAccessible::Button);
            EXPECT_EQ(accessibleName(tapArea), u"مشاهدهٔ دانلودها"_s);
        }
    }
}

// A banner whose message is a download's title shows the title as the user has it, also where it
// reads as a text the program translates; the program's own message is translated.
TEST_F(NotificationCenter, AMessageOfTheUsersOwnWordsIsShownAsItIs) {
    setMotion(AppMotionMode::reduced);
    LocalizationController::instance()->setOption(AppLocaleOption::german);
    open();
    // Switches accessibility on, as the banner's accessible name is read below next to its visible
    // text.
    const AccessibilityListener listener;
    for (const bool asIs : {true, false}) {
        AppNotification notification{u"Home"_s, u"Download started"_s, AppNotificationKind::download, {}, {}};
        // The one difference between the two turns. "Home" is also a text of the program, with
        // "Start" as its German form, so a message translated by mistake would show.
        notification.messageAsIs = asIs;
        _center->show(item(u"screen"_s), notification);
        QQuickItem* banner = _center->shownBanner();
        ASSERT_NE(banner, nullptr);
        const QString shown = asIs ? u"Home"_s : u"Start"_s;
        EXPECT_EQ(banner->findChild<QQuickItem*>(u"bannerMessage"_s)->property("text").toString(), shown);
        // The spoken name is title, colon, message. The title is translated in both turns, and the
        // message has to match what is seen.
        EXPECT_EQ(accessibleName(banner), u"Download gestartet: "_s + shown);
    }
}

}  // namespace
