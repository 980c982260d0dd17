// The main scaffold's state without QML: the selected destination, the layout for a width, the
// floating bar's geometry, the swipe between pages and the collapse of the floating bar.

#include "main/scaffold/main_scaffold_view_model.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Drives the view model with a router and a clock that the fixture owns, then reads back its
// state, so a swipe's duration is set by hand and no test waits for it. The swipe helper plays
// start, two updates and end in that order. The bar's geometry is checked as a plain function of
// screen width and progress. NavigationCollapseController is tested on its own and in real time,
// because its value moves while it runs; the scrolling test switches animations off first, so each
// report lands at once on 0 or 1.
class MainScaffoldViewModelTest : public ::testing::Test {
protected:
    MainScaffoldViewModelTest() {
        _viewModel.setRouter(&_router);
        // The lambda reads _now at each call, so moving _now later moves the view model's clock
        // too.
        _viewModel.setClock([this] { return _now; });
    }

    // A swipe of `distance` px (positive to the right) over `duration`, released at `velocity`.
    void swipe(double distance, std::chrono::milliseconds duration, double velocity, bool rightToLeft = false) {
        // The distance comes in two halves, so the view model has to add its updates up. The clock
        // moves only after the last update, so the duration shows only if dragEnd reads the clock.
        _viewModel.dragStart();
        _viewModel.dragUpdate(distance / 2);
        _viewModel.dragUpdate(distance / 2);
        _now += duration;
        _viewModel.dragEnd(velocity, rightToLeft);
    }

    // Declared before the view model, so it is built first and destroyed last, and the address
    // given to setRouter stays valid throughout.
    AppRouter _router;
    MainScaffoldViewModel _viewModel;
    // Swipes add to this and never reset it, so the clock only moves forward within a test.
    std::chrono::milliseconds _now{10000};
};

TEST_F(MainScaffoldViewModelTest, DestinationOfTheLocation) {
    // A query does not change the destination. A location outside the four destinations also
    // reports index 0, so only isPrimaryPage tells it from Home.
    const struct {
        const char* location;
        int index;
        bool primary;
    } cases[] = {
        {"/home", 0, true},     {"/home?recent=4", 0, true},   {"/history", 1, true},  {"/downloads", 2, true},
        {"/settings", 3, true}, {"/ytdlp-settings", 0, false}, {"/nowhere", 0, false},
    };
    for (const auto& c : cases) {
        _router.go(QString::fromUtf8(c.location));
        EXPECT_EQ(_viewModel.currentIndex(), c.index) << c.location;
        EXPECT_EQ(_viewModel.isPrimaryPage(), c.primary) << c.location;
    }
}

TEST_F(MainScaffoldViewModelTest, SelectGoesToTheDestinationsPath) {
    QSignalSpy moves(&_viewModel, &MainScaffoldViewModel::locationChanged);
    const char* paths[] = {"/home", "/history", "/downloads", "/settings"};
    // No index follows itself, so each select is a real move and the four of them give the four
    // signals counted below.
    for (int index : {3, 1, 2, 0}) {
        _viewModel.select(index);
        EXPECT_EQ(_router.location(), QString::fromUtf8(paths[index]));
        EXPECT_EQ(_viewModel.currentIndex(), index);
    }
    EXPECT_EQ(moves.count(), 4);
    // Indexes outside 0 to 3 are ignored: the location stays where select(0) left it.
    _viewModel.select(4);
    _viewModel.select(-1);
    EXPECT_EQ(_router.location(), "/home");
}

TEST_F(MainScaffoldViewModelTest, LayoutByWidth) {
    // Both limits belong to the wider layout: 1240 is already extended and 760 already has a rail.
    // The floating setting matters only below 760, where it chooses between the two bars.
    const struct {
        double width;
        bool floating;
        ScaffoldLayout layout;
    } cases[] = {
        {1240, true, ScaffoldLayout::extendedRail}, {1239, true, ScaffoldLayout::rail},
        {760, true, ScaffoldLayout::rail},          {760, false, ScaffoldLayout::rail},
        {759, true, ScaffoldLayout::floatingBar},   {759, false, ScaffoldLayout::bottomBar},
        {360, false, ScaffoldLayout::bottomBar},
    };
    for (const auto& c : cases) {
        _viewModel.setWidth(c.width);
        _viewModel.setFloatingNavigation(c.floating);
        EXPECT_EQ(_viewModel.layout(), c.layout) << c.width << " " << c.floating;
        EXPECT_EQ(_viewModel.showsRail(), c.width >= 760) << c.width;
    }
}

TEST_F(MainScaffoldViewModelTest, SwipesOnlyOnPrimaryPagesOfNarrowLayouts) {
    _viewModel.setWidth(400);
    EXPECT_TRUE(_viewModel.swipeEnabled());
    _viewModel.setFloatingNavigation(false);
    EXPECT_TRUE(_viewModel.swipeEnabled());
    _router.go(QStringLiteral("/nowhere"));
    EXPECT_FALSE(_viewModel.swipeEnabled());
    // Back on a primary page, so that the width alone can be the reason for the next refusal.
    _router.go(QStringLiteral("/home"));
    _viewModel.setWidth(760);
    EXPECT_FALSE(_viewModel.swipeEnabled());
}

TEST(FloatingBarGeometry, WidthsHeightsAndMargins) {
    // The expanded width runs from 288 on narrow screens to 324 on wide ones, with 340 falling
    // between at 312. The collapsed width is 236 until the screen gets too narrow for it: 240
    // gives 216.
    const struct {
        double screenWidth;
        double expanded;
        double collapsed;
    } cases[] = {
        {400, 324, 236}, {300, 288, 236}, {288, 288, 236}, {240, 288, 216}, {340, 312, 236}, {759, 324, 236},
    };
    for (const auto& c : cases) {
        const FloatingBarGeometry expanded = floatingBarGeometry(c.screenWidth, 0);
        const FloatingBarGeometry collapsed = floatingBarGeometry(c.screenWidth, 1);
        EXPECT_EQ(expanded.width, c.expanded) << c.screenWidth;
        EXPECT_EQ(collapsed.width, c.collapsed) << c.screenWidth;
        // Sizes change linearly with progress: at a width of 400, halfway is (324 + 236) / 2 =
        // 280. The easing is left to collapseProgress.
        EXPECT_EQ(floatingBarGeometry(c.screenWidth, 0.5).width, (c.expanded + c.collapsed) / 2) << c.screenWidth;
    }
    const FloatingBarGeometry expanded = floatingBarGeometry(400, 0);
    const FloatingBarGeometry half = floatingBarGeometry(400, 0.5);
    const FloatingBarGeometry collapsed = floatingBarGeometry(400, 1);
    EXPECT_EQ(expanded.height, 64);
    EXPECT_EQ(half.height, 57);
    EXPECT_EQ(collapsed.height, 50);
    EXPECT_EQ(expanded.bottomMargin, 10);
    EXPECT_EQ(half.bottomMargin, 8.5);
    EXPECT_EQ(collapsed.bottomMargin, 7);
}

TEST(FloatingBarGeometry, LabelsHideFromProgress058) {
    EXPECT_TRUE(floatingBarGeometry(400, 0).labelsShown);
    // The limit itself already hides the labels, so 0.5799 and 0.58 fall on different sides.
    EXPECT_TRUE(floatingBarGeometry(400, 0.5799).labelsShown);
    EXPECT_FALSE(floatingBarGeometry(400, 0.58).labelsShown);
    EXPECT_FALSE(floatingBarGeometry(400, 1).labelsShown);
}

TEST(FloatingBarGeometry, ProgressEasesInAndOut) {
    // The ends must be met exactly, while the middle may differ by rounding.
    EXPECT_EQ(collapseProgress(0), 0);
    EXPECT_EQ(collapseProgress(1), 1);
    EXPECT_DOUBLE_EQ(collapseProgress(0.5), 0.5);
    // Slow at both ends.
    EXPECT_LT(collapseProgress(0.25), 0.25);
    EXPECT_GT(collapseProgress(0.75), 0.75);
}

TEST_F(MainScaffoldViewModelTest, SwipeRules) {
    // A swipe counts if it is fast (700 does, 649 does not) or if it is long enough within 750 ms.
    // Its direction comes from the distance once that reaches 24, otherwise from the velocity: -30
    // px released at +700 still goes left to Downloads, while +10 px at -700 follows the velocity
    // there. Right to left swaps next and previous.
    const struct {
        const char* what;
        const char* from;
        double distance;
        std::chrono::milliseconds duration;
        double velocity;
        bool rightToLeft;
        const char* to;
    } cases[] = {
        {"the distance of 24 or more decides, not the velocity", "/history", -30, 200ms, 700, false, "/downloads"},
        {"a short swipe without speed", "/history", 20, 200ms, 0, false, "/history"},
        {"a long but slow swipe", "/history", 80, 800ms, 0, false, "/history"},
        {"a long swipe to the right", "/history", 80, 300ms, 0, false, "/home"},
        {"750 ms still count", "/history", -80, 750ms, 0, false, "/downloads"},
        {"a fast flick decides by its velocity", "/history", 10, 100ms, -700, false, "/downloads"},
        {"a flick just under 650 px/s", "/history", 10, 100ms, -649, false, "/history"},
        {"right to left: to the right is next", "/history", 80, 300ms, 0, true, "/downloads"},
        {"right to left: to the left is previous", "/history", -80, 300ms, 0, true, "/home"},
        {"nothing before Home", "/home", 80, 300ms, 0, false, "/home"},
        {"nothing after Settings", "/settings", -80, 300ms, 0, false, "/settings"},
    };
    for (const auto& c : cases) {
        // Each case sets its own start, since the one before may have moved the router.
        _router.go(QString::fromUtf8(c.from));
        swipe(c.distance, c.duration, c.velocity, c.rightToLeft);
        EXPECT_EQ(_router.location(), QString::fromUtf8(c.to)) << c.what;
    }
}

TEST_F(MainScaffoldViewModelTest, ACancelledOrUnstartedSwipeDoesNothing) {
    _router.go(QStringLiteral("/history"));
    _viewModel.dragStart();
    _viewModel.dragUpdate(-200);
    _viewModel.dragCancel();
    // Both the -200 px and this velocity would change the page if the cancelled drag still
    // counted.
    _viewModel.dragEnd(-2000, false);
    EXPECT_EQ(_router.location(), "/history");

    // Each swipe starts from nothing: the distance of an earlier one does not carry over.
    _viewModel.dragStart();
    _viewModel.dragUpdate(-60);
    _viewModel.dragEnd(0, false);
    _viewModel.dragStart();
    // Carried over, -60 and -20 would add up to -80, which the table above shows going to
    // Downloads. Each alone is too short, and the clock stands still, so slowness is not what
    // stops them.
    _viewModel.dragUpdate(-20);
    _viewModel.dragEnd(0, false);
    EXPECT_EQ(_router.location(), "/history");
}

TEST_F(MainScaffoldViewModelTest, ScrollingCollapsesAndExpands) {
    _viewModel.setAnimationsOff(true);
    // The cases run as a chain on one view model, so a movement that is too little must keep the
    // value the case before it left. Pointer and wheel have opposite signs: -2 from the pointer
    // collapses the bar, and so does +120 from the wheel.
    const struct {
        const char* what;
        std::function<void(MainScaffoldViewModel&)> report;
        double value;
    } cases[] = {
        {"pointer up by 2", [](auto& vm) { vm.pointerMoved(-2); }, 1},
        {"pointer down by 1 is too little", [](auto& vm) { vm.pointerMoved(1); }, 1},
        {"pointer down by 1.5", [](auto& vm) { vm.pointerMoved(1.5); }, 0},
        {"pointer up by 1 is too little", [](auto& vm) { vm.pointerMoved(-1); }, 0},
        {"wheel towards the end", [](auto& vm) { vm.wheelScrolled(120); }, 1},
        {"wheel without vertical delta", [](auto& vm) { vm.wheelScrolled(0); }, 1},
        {"wheel back", [](auto& vm) { vm.wheelScrolled(-3); }, 0},
    };
    for (const auto& c : cases) {
        c.report(_viewModel);
        EXPECT_EQ(_viewModel.collapseValue(), c.value) << c.what;
    }
    _viewModel.setWidth(400);
    // The table ends expanded, so the bar is collapsed again before its sizes are read. A single
    // unit is enough for the wheel, whereas the pointer needs more than 1.
    _viewModel.wheelScrolled(1);
    EXPECT_EQ(_viewModel.barWidth(), 236);
    EXPECT_EQ(_viewModel.barHeight(), 50);
    EXPECT_FALSE(_viewModel.labelsShown());
}

TEST(NavigationCollapseController, RunsWhileAnimationsAreOnAndJumpsWhileOff) {
    NavigationCollapseController controller;
    controller.setCollapsed(true);
    // The run begins within setCollapsed, but the value has not yet reached its end.
    EXPECT_TRUE(controller.isRunning());
    EXPECT_LT(controller.value(), 1);
    ASSERT_TRUE(test_support::waitUntil([&] { return controller.value() == 1; }, std::chrono::milliseconds(2000)));
    EXPECT_FALSE(controller.isRunning());

    controller.setAnimationsOff(true);
    controller.setCollapsed(false);
    EXPECT_FALSE(controller.isRunning());
    EXPECT_EQ(controller.value(), 0);
}

TEST(NavigationCollapseController, AnimationsGoingOffMidWaySnapToTheNearerEnd) {
    NavigationCollapseController early;
    // Nothing waits between these two calls, so the value is still below one half and snaps back
    // to 0, although collapsing was asked for.
    early.setCollapsed(true);
    early.setAnimationsOff(true);
    EXPECT_FALSE(early.isRunning());
    EXPECT_EQ(early.value(), 0);

    NavigationCollapseController late;
    late.setCollapsed(true);
    // Any value from one half up must snap to 1, so it does not matter how far past the middle the
    // wait ends.
    ASSERT_TRUE(test_support::waitUntil([&] { return late.value() >= 0.5; }, std::chrono::milliseconds(2000)));
    late.setAnimationsOff(true);
    EXPECT_FALSE(late.isRunning());
    EXPECT_EQ(late.value(), 1);
}

TEST(NavigationCollapseController, RunsFromWhereItStands) {
    NavigationCollapseController controller;
    controller.setCollapsed(true);
    ASSERT_TRUE(test_support::waitUntil([&] { return controller.value() >= 0.3; }, std::chrono::milliseconds(2000)));
    controller.setCollapsed(false);
    // Read right after the turn: a controller that jumped to an end before running back would show
    // 0 here.
    const double turnedAt = controller.value();
    EXPECT_GT(turnedAt, 0);
    ASSERT_TRUE(test_support::waitUntil([&] { return !controller.isRunning(); }, std::chrono::milliseconds(2000)));
    EXPECT_EQ(controller.value(), 0);
}

}  // namespace
