// The room scrolling screens keep free under the floating navigation bar: only while the bar
// floats (floating navigation on, a screen narrower than the wide layout), and it follows the
// published width and the setting.

#include "core/navigation/floating_navigation.h"
#include "core/theme/theme_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(FloatingNavigationClearance, OnlyWhileTheBarFloats) {
    const struct {
        double width;
        bool floating;
        double bottomPadding;
        double clearance;
    } cases[] = {
        {400, true, 0, 82},  {759, true, 0, 82}, {759, true, 16, 98}, {760, true, 0, 0},
        {1240, true, 16, 0}, {400, false, 0, 0}, {759, false, 16, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(floatingNavigationScrollClearance(c.width, c.floating, c.bottomPadding), c.clearance)
            << c.width << " " << c.floating << " " << c.bottomPadding;
    }
}

TEST(FloatingNavigationClearance, FollowsTheScreenWidthAndTheSetting) {
    FloatingNavigation* navigation = FloatingNavigation::instance();
    ThemeController* theme = ThemeController::instance();
    navigation->setScreenWidth(1000);
    ASSERT_EQ(navigation->scrollClearance(), 0);

    QSignalSpy changes(navigation, &FloatingNavigation::scrollClearanceChanged);
    navigation->setScreenWidth(500);
    EXPECT_EQ(navigation->scrollClearance(), 82);
    ThemeInputs off;
    off.appearance = AppAppearanceSettings().copyWith({.floatingNavigation = false});
    theme->setInputs(off);
    EXPECT_EQ(navigation->scrollClearance(), 0);
    // A theme change that leaves the clearance as it is tells nobody.
    off.color = AppThemeColor::teal;
    theme->setInputs(off);
    EXPECT_EQ(changes.count(), 2);

    theme->setInputs({});
    EXPECT_EQ(navigation->scrollClearance(), 82);
    navigation->setScreenWidth(0);
}

}  // namespace
