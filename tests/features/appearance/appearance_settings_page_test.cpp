// The appearance screen in a real window over the real holders: opened from the router, its
// sheets pick the theme mode, colour and variant, its switches, scale buttons and motion rows
// change the appearance, and each change shows at once in the theme the whole window draws with.

#include "settings_page_fixture.h"

#include "core/theme/theme_controller.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;

namespace {

// Works the appearance page with real clicks and checks two ends of each change: the settings
// holder that stores it and the shared theme controller the interface draws with. Rows on the page
// are scrolled into view before a click, while options inside a sheet are clicked directly once
// the sheet is visible. Sheets open and close over time, so the tests wait for their options to
// appear or go before the next step.
class AppearancePageTest : public SettingsPageFixture {
protected:
    AppearanceSettingsNotifier& appearance() { return *root().appearanceSettings(); }
    ThemeController& theme() { return *ThemeController::instance(); }

    // Scrolls the page until `target` is in view, then clicks it.
    void reveal(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        QQuickItem* scroller = item(u"appearanceScroller"_s);
        const QPointF inContent =
            target->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        // Never below zero, which the clamp below relies on: `std::clamp` is undefined when its
        // upper bound is less than its lower one.
        const double maxY = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
        // Aims to put the target a third of the way down the view. In a view of 600 with a
        // furthest position of 700, a target at 1,000 asks for 800 and gets 700.
        scroller->setProperty("contentY", std::clamp(inContent.y() - scroller->height() / 3, 0.0, maxY));
        settle();
    }
    void tap(QQuickItem* target) {
        reveal(target);
        click(target);
    }
};

TEST_F(AppearancePageTest, OpensFromTheRouterAndItsBackButtonCloses) {
    showRouter();
    // The key identifies this opened page, so the end of the test can ask the router whether that
    // very page is gone.
    const QString key = root().router()->openPage(u"AppearanceSettingsPage"_s);
    ASSERT_TRUE(waitUntil([&] { return text(u"Reset appearance"_s) != nullptr; }));
    settle();
    click(button(u"Back"_s));
    EXPECT_TRUE(waitUntil([&] { return !root().router()->isOpenedPage(key); }));
}

TEST_F(AppearancePageTest, TheSheetsPickModeColourAndVariant) {
    showPage(u"AppearanceSettingsPage"_s);
    tap(item(u"themeModeRow"_s));
    // An option may not exist until its sheet is opened, so it is looked up anew each time and
    // checked for null before its visibility.
    ASSERT_TRUE(
        waitUntil([&] { return item(u"theme-mode-option-2"_s) && item(u"theme-mode-option-2"_s)->isVisible(); }));
    settle();
    EXPECT_LT(item(u"theme-mode-option-2"_s)->mapToScene({0, 0}).y(), _window->height()) << "the sheet is on screen";
    // A plain click, since the option lies in the sheet and not in the page's scroller that `tap`
    // would move.
    click(item(u"theme-mode-option-2"_s));
    EXPECT_EQ(root().themeMode()->themeMode(), AppThemeMode::darkAmoled);
    EXPECT_TRUE(theme().amoled()) << "the whole interface turns black at once";
    // Closed may mean destroyed or just hidden, so either is accepted. The wait matters because a
    // sheet still open would lie over the row tapped next.
    ASSERT_TRUE(
        waitUntil([&] { return !item(u"theme-mode-option-2"_s) || !item(u"theme-mode-option-2"_s)->isVisible(); }));
    EXPECT_NE(text(u"Dark AMOLED"_s), nullptr) << "the row names the new mode";

    tap(item(u"colorSourceRow"_s));
    ASSERT_TRUE(waitUntil(
        [&] { return item(u"theme-color-option-teal"_s) && item(u"theme-color-option-teal"_s)->isVisible(); }));
    settle();
    EXPECT_NE(item(u"theme-color-swatch-teal"_s), nullptr);
    // A tap outside the sheet closes it without a change.
    const AppThemeColor before = root().themeColor()->themeColor();
    // Five pixels from the top edge, in the middle, where the sheet does not reach.
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(_window->width() / 2, 5));
    ASSERT_TRUE(waitUntil(
        [&] { return !item(u"theme-color-option-teal"_s) || !item(u"theme-color-option-teal"_s)->isVisible(); }));
    EXPECT_EQ(root().themeColor()->themeColor(), before);
    tap(item(u"colorSourceRow"_s));
    ASSERT_TRUE(waitUntil(
        [&] { return item(u"theme-color-option-teal"_s) && item(u"theme-color-option-teal"_s)->isVisible(); }));
    settle();
    click(item(u"theme-color-option-teal"_s));
    EXPECT_EQ(root().themeColor()->themeColor(), AppThemeColor::teal);

    tap(item(u"colorVariantRow"_s));
    ASSERT_TRUE(
        waitUntil([&] { return item(u"theme-variant-option-6"_s) && item(u"theme-variant-option-6"_s)->isVisible(); }));
    settle();
    click(item(u"theme-variant-option-6"_s));
    EXPECT_EQ(root().themeVariant()->themeVariant(), AppThemeVariant::monochrome);
}

TEST_F(AppearancePageTest, SwitchesScalesAndMotionChangeTheWholeInterface) {
    showPage(u"AppearanceSettingsPage"_s);
    tap(item(u"boldText"_s));
    EXPECT_TRUE(appearance().boldText());
    EXPECT_TRUE(theme().boldText());
    tap(item(u"highContrastSwitch"_s));
    EXPECT_TRUE(theme().highContrast());
    tap(item(u"largerTouchTargets"_s));
    EXPECT_TRUE(theme().largerTouchTargets());
    tap(item(u"floatingNavigation"_s));
    // Unlike the three switches before it, this one starts on, so a tap turns it off.
    EXPECT_FALSE(theme().floatingNavigation());

    const double factor = theme().textFactor();
    for (int press = 0; press < 8; ++press) {
        // Scrolls to the button again for each press, because the growing text can push it to
        // another place.
        tap(item(u"textScaleZoomIn"_s));
    }
    // From 100%, eight presses must end at exactly 1.6, the top of the range. There the button
    // turns itself off and the label reads 160%.
    EXPECT_DOUBLE_EQ(appearance().textScale(), 1.6);
    EXPECT_GT(theme().textFactor(), factor);
    EXPECT_FALSE(item(u"textScaleZoomIn"_s)->isEnabled());
    EXPECT_EQ(item(u"textScalePercent"_s)->property("text").toString(), u"160%"_s);

    tap(item(u"motion-mode-reduced"_s));
    EXPECT_EQ(appearance().motionMode(), AppMotionMode::reduced);
    EXPECT_NE(item(u"motion-mode-reduced-selected"_s), nullptr);
    // The mark must move, not be added: the previously selected mode has to lose its own.
    EXPECT_EQ(item(u"motion-mode-system-selected"_s), nullptr);
    EXPECT_TRUE(theme().animationsOff());

    tap(item(u"resetAppearance"_s));
    // Compared with a freshly built settings object, so every setting changed above has to be back
    // at its default, not only those checked one by one below.
    EXPECT_TRUE(appearance().settings() == AppAppearanceSettings());
    EXPECT_FALSE(theme().boldText());
    EXPECT_EQ(item(u"textScalePercent"_s)->property("text").toString(), u"100%"_s);
}

// The tooltip of the text size's "Zoom in" leaves the value above the button in view.
TEST_F(AppearancePageTest, TheZoomInTooltipLeavesTheValueInView) {
    useLook(AppThemeMode::light, AppLocaleOption::english);
    QQuickWindow* window = showPage(u"AppearanceSettingsPage"_s);
    QQuickItem* zoomIn = item(u"textScaleZoomIn"_s);
    // Only scrolls and does not click, as a press would change the very value that is being looked
    // at.
    reveal(zoomIn);
    QTest::mouseMove(window, zoomIn->mapToScene(QPointF(zoomIn->width() / 2, zoomIn->height() / 2)).toPoint());
    QQuickItem* tip = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The tooltip is searched for among the button's children by its class name. Its
        // background is taken because that is the area actually painted, and waiting for `opened`
        // lets the tooltip reach its final place.
        for (QObject* child : zoomIn->findChildren<QObject*>()) {
            if (child->inherits("QQuickToolTip") && child->property("opened").toBool()) {
                tip = child->property("background").value<QQuickItem*>();
            }
        }
        return tip != nullptr;
    }));
    QQuickItem* percent = item(u"textScalePercent"_s);
    // The two items have different parents, so both are mapped to the scene before they can be
    // compared. A tooltip starting at 320 clears a value that ends at 300.
    const QRectF tipArea = tip->mapRectToScene(QRectF(0, 0, tip->width(), tip->height()));
    const QRectF valueArea = percent->mapRectToScene(QRectF(0, 0, percent->width(), percent->height()));
    EXPECT_FALSE(tipArea.intersects(valueArea))
        << "the tooltip's top " << tipArea.top() << ", the value's bottom " << valueArea.bottom();
}

}  // namespace
