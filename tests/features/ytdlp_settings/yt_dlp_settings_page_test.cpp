// The yt-dlp settings screen in a real window over the real holder: opened by its route and
// closed by its back button, its tabs chosen from the tab bar (scrolled by the wheel when narrow),
// each tab's page alone in view however it is reached and in either writing direction, and its
// controls driven as a user drives them: a switch clicked, a slider dragged, a text typed
// (its caret kept, a refused text kept with the checker's message and never stored, whether the
// page or the program ends), a drop-down picked, a preset saved from the dialog.

#include "yt_dlp_settings_page_fixture.h"

#include "controls/notifications/app_notification_center.h"
#include "features/ytdlp_settings/yt_dlp_settings_view_model.h"
#include "main/shell/desktop_shell.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

class YtDlpSettingsPageTest : public YtDlpSettingsPageFixture {
protected:
    void SetUp() override {
        YtDlpSettingsPageFixture::SetUp();
        holder().setQuietPeriod(0ms);
    }

    YtDlpSettingsNotifier& holder() { return *root().ytDlpSettings(); }
    YtDlpSettingsViewModel* model() const { return viewModel<YtDlpSettingsViewModel>(u"ytDlpSettingsViewModel"_s); }

    // Chooses a tab from the tab bar and waits until its page has slid fully into view, so that
    // a click lands on the control and not where it passes by.
    void chooseTab(const QString& label) {
        click(text(label));
        waitForPagesAtRest();
        ASSERT_TRUE(onlyPageInView(tabLabels().indexOf(label))) << label.toStdString();
    }
};

TEST_F(YtDlpSettingsPageTest, TheRouteOpensItAndItsBackButtonReturns) {
    showRouter();
    root().router()->push(u"/ytdlp-settings"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"ytDlpTabs"_s) != nullptr && item(u"ytDlpTabs"_s)->isVisible(); }));
    settle();
    QQuickItem* back = button(u"Back"_s);
    ASSERT_NE(back, nullptr);
    click(back);
    EXPECT_TRUE(waitUntil([&] { return root().router()->location() == u"/home"_s; })) << root().router()->location();
}

TEST_F(YtDlpSettingsPageTest, AQuickPresetOnThePresetsTabLoadsItAndClearsTheUnsavedChange) {
    showPage(u"YtDlpSettingsPage"_s);
    chooseTab(u"Connection"_s);
    click(item(u"forceIpv4Switch"_s));
    ASSERT_TRUE(model()->hasChanges());
    chooseTab(u"Presets"_s);
    ASSERT_NE(item(u"presetsTabQuickPresets"_s), nullptr);
    QQuickItem* detailsLink = item(u"quickPresetDetailsLink"_s);
    EXPECT_TRUE(!detailsLink || !detailsLink->isVisible()) << "the card does not lead to the screen it is on";
    click(item(u"quickPreset_speed"_s));
    EXPECT_TRUE(waitUntil([&] { return holder().settings().preset() == u"speed"_s; })) << holder().settings().preset();
    EXPECT_TRUE(item(u"quickPreset_speed"_s)->property("checked").toBool());
    // The unsaved change clears once the preset is loaded and stored, after the choice shows.
    EXPECT_TRUE(waitUntil([&] { return !model()->hasChanges(); }));
    EXPECT_FALSE(item(u"savePresetAction"_s)->isVisible());
}

TEST_F(YtDlpSettingsPageTest, ConnectionControlsStoreWhatTheUserDoes) {
    showPage(u"YtDlpSettingsPage"_s);
    chooseTab(u"Connection"_s);
    EXPECT_FALSE(item(u"savePresetAction"_s)->isVisible());

    // A click on the switch row, then on "Force IPv6", which turns IPv4 off again.
    click(text(u"Force IPv4"_s));
    EXPECT_TRUE(holder().settings().forceIpv4());
    EXPECT_TRUE(item(u"forceIpv4Switch"_s)->property("checked").toBool());
    click(item(u"forceIpv6Switch"_s));
    EXPECT_TRUE(holder().settings().forceIpv6());
    EXPECT_FALSE(holder().settings().forceIpv4());
    EXPECT_FALSE(item(u"forceIpv4Switch"_s)->property("checked").toBool());
    EXPECT_TRUE(item(u"savePresetAction"_s)->isVisible());

    // Dragging the retries slider to its end stores 50, step by step.
    QQuickItem* slider = item(u"retriesSlider"_s);
    const QPointF start = slider->mapToScene(QPointF(slider->width() * 0.1, slider->height() / 2));
    const QPointF end = slider->mapToScene(QPointF(slider->width() - 1, slider->height() / 2));
    QTest::mousePress(_window.get(), Qt::LeftButton, {}, start.toPoint());
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(_window.get(), (start + (end - start) * step / 10.0).toPoint());
    }
    QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, end.toPoint());
    EXPECT_EQ(holder().settings().retries(), 50);
    EXPECT_EQ(item(u"retriesValue"_s)->property("text").toString(), u"50"_s);
    waitForPagesAtRest();
    EXPECT_TRUE(onlyPageInView(1)) << "the drag moved the slider, not the pages";
}

TEST_F(YtDlpSettingsPageTest, TypingKeepsTheCaretAndARefusedTextShowsWhy) {
    showPage(u"YtDlpSettingsPage"_s);
    chooseTab(u"Connection"_s);
    QQuickItem* field = item(u"rateLimitField"_s);
    click(field);
    type(u"5K"_s);
    EXPECT_EQ(holder().settings().rateLimit(), u"5K"_s);
    // The caret goes to the start and stays there while the user types on.
    QTest::keyClick(_window.get(), Qt::Key_Home);
    type(u"1"_s);
    EXPECT_EQ(field->property("text").toString(), u"15K"_s);
    EXPECT_EQ(field->property("cursorPosition").toInt(), 1);
    EXPECT_EQ(holder().settings().rateLimit(), u"15K"_s);

    QTest::keyClick(_window.get(), Qt::Key_End);
    type(u"x"_s);
    EXPECT_EQ(field->property("text").toString(), u"15Kx"_s) << "the refused text stays while the user types";
    EXPECT_EQ(field->property("errorText").toString(), u"Format: number with K/M/G suffix (e.g., 1M, 500K)"_s);
    EXPECT_EQ(holder().settings().rateLimit(), QString()) << "refused, the edit's starting value is back";
    ASSERT_NE(text(u"Format: number with K/M/G suffix (e.g., 1M, 500K)"_s), nullptr);
    QTest::keyClick(_window.get(), Qt::Key_Backspace);
    EXPECT_EQ(field->property("errorText").toString(), QString());
    EXPECT_EQ(holder().settings().rateLimit(), u"15K"_s);

    // Every keystroke was handed over in order; the file ends with the last one.
    EXPECT_TRUE(await(holder().flush()));
    EXPECT_EQ(await(_settingsFile.loadYtDlpSettings())->rateLimit(), u"15K"_s);
}

// A refused text is the user's until they fix or undo it: leaving the field keeps it with its
// message; Ctrl+Z brings the stored text back and the message goes; a value stored from
// elsewhere (a preset) replaces it.
TEST_F(YtDlpSettingsPageTest, ARefusedTextStaysWithItsMessageUntilFixedUndoneOrReplaced) {
    const QString refusal = u"Format: number with K/M/G suffix (e.g., 1M, 500K)"_s;
    await(holder().updateSettings(holder().settings().copyWith({.rateLimit = u"5K"_s})));
    showPage(u"YtDlpSettingsPage"_s);
    chooseTab(u"Connection"_s);
    QQuickItem* field = item(u"rateLimitField"_s);
    click(field);
    QTest::keyClick(_window.get(), Qt::Key_End);
    type(u"x"_s);
    ASSERT_EQ(field->property("errorText").toString(), refusal);

    click(item(u"bufferSizeField"_s));
    ASSERT_FALSE(field->hasActiveFocus());
    EXPECT_EQ(field->property("text").toString(), u"5Kx"_s);
    EXPECT_EQ(field->property("errorText").toString(), refusal);
    EXPECT_NE(text(refusal), nullptr);
    EXPECT_EQ(holder().settings().rateLimit(), u"5K"_s);

    click(field);
    QTest::keyClick(_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->property("text").toString(), u"5K"_s);
    EXPECT_EQ(field->property("errorText").toString(), QString());

    type(u"x"_s);
    ASSERT_EQ(field->property("errorText").toString(), refusal);
    await(holder().updateSettings(holder().settings().copyWith({.rateLimit = u"2M"_s})));
    settle();
    EXPECT_EQ(field->property("text").toString(), u"2M"_s);
    EXPECT_EQ(field->property("errorText").toString(), QString());
}

// A refused text is not kept once the page goes: the user is told, and a refusal that was fixed,
// undone or replaced by a preset says nothing.
TEST_F(YtDlpSettingsPageTest, LeavingWithARefusedTextSaysItWasNotSaved) {
    const QString told = u"Invalid values were not saved; the earlier values stay in use."_s;
    const auto shownMessage = [] {
        QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
        return banner ? banner->property("message").toString() : QString();
    };
    // The notice shows for as long as the user has to read it, not the fixture's hundredth of
    // that: a busy machine can keep the test from looking for longer than the shortened time.
    AppNotificationCenter::instance()->setDisplayTimeScale(1);
    showRouter();
    for (const bool fixed : {true, false}) {
        root().router()->go(u"/home"_s);
        root().router()->push(u"/ytdlp-settings"_s);
        ASSERT_TRUE(waitUntil([&] { return item(u"ytDlpTabs"_s) != nullptr && item(u"ytDlpTabs"_s)->isVisible(); }));
        settle();
        chooseTab(u"Connection"_s);
        QQuickItem* field = item(u"rateLimitField"_s);
        click(field);
        type(u"x"_s);
        ASSERT_FALSE(field->property("errorText").toString().isEmpty());
        if (fixed) {
            QTest::keyClick(_window.get(), Qt::Key_Backspace);
            ASSERT_TRUE(field->property("errorText").toString().isEmpty());
        }
        click(button(u"Back"_s));
        ASSERT_TRUE(waitUntil([&] { return root().router()->location() == u"/home"_s; }));
        ASSERT_TRUE(waitUntil([&] { return item(u"ytDlpTabs"_s) == nullptr; }));
        if (fixed) {
            EXPECT_NE(shownMessage(), told);
        } else {
            EXPECT_TRUE(waitUntil([&] { return shownMessage() == told; })) << shownMessage();
        }
        EXPECT_EQ(holder().settings().rateLimit(), QString());
    }
}

// Typed over a stored value key by key, "50 K" is stored as "5" and "50" on the way and then
// refused, which brings back "2M" at once while the field keeps the refused text; the back button
// takes the page away, and the rate limit is "2M": in the holder, and in the field when the page
// is opened anew.
TEST_F(YtDlpSettingsPageTest, LeavingWithARefusedTextKeepsTheValueTheEditBeganFrom) {
    await(holder().updateSettings(holder().settings().copyWith({.rateLimit = u"2M"_s})));
    showRouter();
    const auto openPage = [&] {
        root().router()->push(u"/ytdlp-settings"_s);
        ASSERT_TRUE(waitUntil([&] { return item(u"ytDlpTabs"_s) != nullptr && item(u"ytDlpTabs"_s)->isVisible(); }));
        settle();
        chooseTab(u"Connection"_s);
    };
    openPage();
    QQuickItem* field = item(u"rateLimitField"_s);
    click(field);
    QTest::keyClick(_window.get(), Qt::Key_A, Qt::ControlModifier);
    const QString typed = u"50 K"_s;
    const QStringList storedOnTheWay{u"5"_s, u"50"_s, u"2M"_s, u"2M"_s};
    for (qsizetype i = 0; i < typed.size(); ++i) {
        type(typed.mid(i, 1));
        EXPECT_EQ(field->property("text").toString(), typed.left(i + 1));
        EXPECT_EQ(holder().settings().rateLimit(), storedOnTheWay[i]) << "after " << typed.left(i + 1);
    }
    ASSERT_FALSE(field->property("errorText").toString().isEmpty());

    click(button(u"Back"_s));
    ASSERT_TRUE(waitUntil([&] { return item(u"ytDlpTabs"_s) == nullptr; }));
    EXPECT_EQ(holder().settings().rateLimit(), u"2M"_s);
    openPage();
    field = item(u"rateLimitField"_s);
    EXPECT_EQ(field->property("text").toString(), u"2M"_s);
    EXPECT_EQ(field->property("errorText").toString(), QString());
}

// As the user meets it: the rate limit is 2M, "50 K" is typed over it, and Tavrane is closed with
// Exit while the page still shows the refused text. The graceful quit stores what waits (here,
// where only it stores, nothing was written while typing): "2M", never "50", the start of the
// refused text, which the next download would run with as 50 bytes a second.
TEST_F(YtDlpSettingsPageTest, AQuitWithARefusedTextStoresTheValueTheEditBeganFrom) {
    await(holder().updateSettings(holder().settings().copyWith({.rateLimit = u"2M"_s})));
    holder().setQuietPeriod(1h);
    showRouter();
    root().router()->push(u"/ytdlp-settings"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"ytDlpTabs"_s) != nullptr && item(u"ytDlpTabs"_s)->isVisible(); }));
    settle();
    chooseTab(u"Connection"_s);
    QQuickItem* field = item(u"rateLimitField"_s);
    click(field);
    QTest::keyClick(_window.get(), Qt::Key_A, Qt::ControlModifier);
    type(u"50 K"_s);
    ASSERT_EQ(field->property("text").toString(), u"50 K"_s);
    ASSERT_FALSE(field->property("errorText").toString().isEmpty());

    // Closing the window must not end the test's own event loop.
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const auto quitOnCloseAgain =
        qScopeGuard([quitOnClose] { QGuiApplication::setQuitOnLastWindowClosed(quitOnClose); });
    DesktopShell shell;
    shell.setProviders(&root());
    shell.setWindow(_window.get());
    await(shell.quit(), 10s);
    EXPECT_FALSE(_window->isVisible());
    EXPECT_EQ(await(_settingsFile.loadYtDlpSettings())->rateLimit(), u"2M"_s);
    EXPECT_EQ(holder().settings().rateLimit(), u"2M"_s);
}

// In the narrowest window the four tabs do not fit: the mouse wheel, which turns only up and
// down, scrolls the row until "Advanced" can be clicked.
TEST_F(YtDlpSettingsPageTest, TheWheelScrollsATabRowTooWideForTheWindow) {
    showPage(u"YtDlpSettingsPage"_s, QSize(340, 700));
    QQuickItem* tabs = item(u"ytDlpTabs"_s);
    auto* row = tabs->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(row, nullptr);
    QQuickItem* advanced = text(u"Advanced"_s);
    const auto advancedEnd = [&] { return advanced->mapToItem(tabs, QPointF(advanced->width(), 0)).x(); };
    ASSERT_GT(advancedEnd(), tabs->width()) << "the last tab starts out of view";

    const QPointF over = tabs->mapToScene(QPointF(tabs->width() / 2, tabs->height() / 2));
    for (int turn = 0; turn < 6; ++turn) {
        QWheelEvent wheel(over, _window->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(_window.get(), &wheel);
    }
    settle();
    EXPECT_LE(advancedEnd(), tabs->width() + 0.5);
    EXPECT_NEAR(row->property("contentX").toReal(),
                row->property("contentWidth").toReal() - row->width() + row->property("originX").toReal(), 0.5)
        << "stops at the end";
    click(advanced);
    EXPECT_EQ(currentTab(), 3);
}

TEST_F(YtDlpSettingsPageTest, DropDownsAndTheFieldsTheyReveal) {
    showPage(u"YtDlpSettingsPage"_s);
    chooseTab(u"Advanced"_s);
    EXPECT_FALSE(item(u"jsRuntimePathField"_s)->isVisible());
    EXPECT_FALSE(item(u"impersonationWarning"_s)->isVisible());

    QQuickItem* runtime = item(u"jsRuntimeDropdown"_s);
    click(runtime);
    ASSERT_TRUE(waitUntil([&] { return text(u"deno"_s) != nullptr && text(u"deno"_s)->isVisible(); }));
    settle();
    click(text(u"deno"_s));
    EXPECT_EQ(holder().settings().jsRuntime(), u"deno"_s);
    settle();
    EXPECT_TRUE(item(u"jsRuntimePathField"_s)->isVisible());

    click(item(u"impersonateTargetField"_s));
    type(u"chrome"_s);
    EXPECT_EQ(holder().settings().impersonateTarget(), u"chrome"_s);
    EXPECT_TRUE(item(u"impersonationWarning"_s)->isVisible());
}

TEST_F(YtDlpSettingsPageTest, AStoredValueOutsideTheChoicesShowsNoChoice) {
    await(holder().updateSettings(holder().settings().copyWith({.subtitleFormat = u"json3"_s})));
    showPage(u"YtDlpSettingsPage"_s);
    EXPECT_EQ(item(u"subtitleFormatDropdown"_s)->property("currentIndex").toInt(), -1);
}

TEST_F(YtDlpSettingsPageTest, SavesTheSettingsAsACustomPresetFromTheDialog) {
    showPage(u"YtDlpSettingsPage"_s);
    chooseTab(u"Captions"_s);
    click(text(u"Auto-Generated Subtitles"_s));
    ASSERT_TRUE(item(u"savePresetAction"_s)->isVisible());
    click(item(u"savePresetAction"_s));
    ASSERT_TRUE(waitUntil([&] { return item(u"presetNameField"_s) && item(u"presetNameField"_s)->hasActiveFocus(); }));
    click(item(u"savePresetButton"_s));
    EXPECT_TRUE(item(u"presetNameField"_s)->isVisible()) << "Save does nothing while the name is empty";
    click(item(u"presetNameField"_s));
    type(u"Captions off"_s);
    click(item(u"savePresetButton"_s));
    ASSERT_TRUE(waitUntil([&] { return _presets->getCustomPresets().size() == 1; }));
    EXPECT_EQ(_presets->getCustomPresets().first().name(), u"Captions off"_s);
    ASSERT_TRUE(waitUntil([&] { return !item(u"savePresetAction"_s)->isVisible(); }));

    chooseTab(u"Presets"_s);
    const QString id = _presets->getCustomPresets().first().id();
    QQuickItem* button = item(u"customPreset-"_s + id);
    ASSERT_NE(button, nullptr);
    click(button);
    EXPECT_EQ(holder().settings().preset(), id);
    EXPECT_TRUE(button->property("selected").toBool());
}

TEST_F(YtDlpSettingsPageTest, TwoColumnsFromNineHundredTwentyOfWidth) {
    for (const auto& [width, columns] : {std::pair{1280, 2}, std::pair{900, 1}}) {
        showPage(u"YtDlpSettingsPage"_s, QSize(width, 800));
        chooseTab(u"Connection"_s);
        QQuickItem* performance = text(u"Performance"_s);
        QQuickItem* limits = text(u"Limits"_s);
        ASSERT_TRUE(performance && limits);
        const QPointF a = performance->mapToScene({0, 0});
        const QPointF b = limits->mapToScene({0, 0});
        EXPECT_EQ(qFuzzyCompare(a.y(), b.y()) ? 2 : 1, columns) << width;
    }
}

// A look the tab pages are tried in: language (and so direction), window size and motion.
struct PagesLook {
    const char* name;
    AppLocaleOption language;
    QSize size;
    AppMotionMode motion;
};

void PrintTo(const PagesLook& look, std::ostream* out) {
    *out << look.name;
}

// However a tab is reached (clicked, Tab and Space, the arrow keys, a swipe), and whatever the
// window does after, the chosen page alone fills the view once the slide has ended: never a part
// of its neighbour beside it.
class YtDlpTabPagesTest : public YtDlpSettingsPageTest, public testing::WithParamInterface<PagesLook> {
protected:
    void showInLook() {
        useLook(AppThemeMode::light, GetParam().language, stillPictures().copyWith({.motionMode = GetParam().motion}));
        showPage(u"YtDlpSettingsPage"_s, GetParam().size);
        waitForPagesAtRest();
        ASSERT_TRUE(onlyPageInView(0));
    }
    bool rightToLeft() const { return app_locale::isRtl(GetParam().language); }

    // The tab whose button has the keyboard focus, or -1.
    int focusedTab() const {
        QQuickItem* focused = _window->activeFocusItem();
        return focused ? tabLabels().indexOf(focused->property("modelData").toString()) : -1;
    }
    // Moves the keyboard focus to the button of tab `index` with Tab (Shift+Tab backwards) alone.
    void tabTo(int index) {
        const Qt::KeyboardModifiers way = focusedTab() > index ? Qt::ShiftModifier : Qt::NoModifier;
        for (int press = 0; press < 60 && focusedTab() != index; ++press) {
            QTest::keyClick(_window.get(), Qt::Key_Tab, way);
        }
        ASSERT_EQ(focusedTab(), index);
    }
    // Drags across the middle of the view, from its centre, by 40 % of its width towards its left
    // or right.
    void swipe(bool towardsLeft) {
        QQuickItem* view = item(u"ytDlpTabPages"_s);
        const QPointF start = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
        const QPointF end = start + QPointF((towardsLeft ? -0.4 : 0.4) * view->width(), 0);
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, start.toPoint());
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(_window.get(), (start + (end - start) * step / 10.0).toPoint());
        }
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, end.toPoint());
    }
    void expectOnly(int index, const std::string& how) {
        waitForPagesAtRest();
        EXPECT_EQ(currentTab(), index) << how;
        EXPECT_TRUE(onlyPageInView(index)) << how;
    }
};

TEST_P(YtDlpTabPagesTest, TheChosenPageFillsTheViewAlone) {
    showInLook();
    // Far and near jumps, both ways.
    for (const int tab : {3, 1, 2, 0}) {
        click(text(tabLabels()[tab]));
        expectOnly(tab, "clicked " + tabLabels()[tab].toStdString());
    }
    for (const int tab : {2, 0, 3, 1}) {
        tabTo(tab);
        QTest::keyClick(_window.get(), Qt::Key_Space);
        expectOnly(tab, "Space on " + tabLabels()[tab].toStdString());
    }
    // The arrow keys walk the row as it reads: leftwards in a right-to-left language. The focus
    // goes along, and the ends hold.
    tabTo(0);
    const Qt::Key onward = rightToLeft() ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key back = rightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    for (const auto& [key, tab] :
         {std::pair{onward, 1}, {onward, 2}, {onward, 3}, {onward, 3}, {back, 2}, {back, 1}, {back, 0}, {back, 0}}) {
        QTest::keyClick(_window.get(), key);
        expectOnly(tab, (key == onward ? "onward to " : "back to ") + tabLabels()[tab].toStdString());
        EXPECT_EQ(focusedTab(), tab);
    }
}

// Tab goes from the tab bar into the page in view, never into one out of sight.
TEST_P(YtDlpTabPagesTest, TabMovesIntoThePageInView) {
    showInLook();
    click(text(u"Connection"_s));
    waitForPagesAtRest();
    ASSERT_EQ(focusedTab(), 1);
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(_window.get(), Qt::Key_Tab);
    }
    QQuickItem* focused = _window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(item(u"connectionTab"_s)->isAncestorOf(focused)) << focused->objectName();
}

TEST_P(YtDlpTabPagesTest, TheChosenPageStaysInViewWhenTheWindowIsResized) {
    showInLook();
    const QSize other = GetParam().size.width() > 420 ? QSize(420, 800) : QSize(1280, 800);
    click(text(u"Captions"_s));
    expectOnly(2, "chosen");
    _window->resize(other);
    expectOnly(2, "resized to " + std::to_string(other.width()));
    click(text(u"Connection"_s));
    expectOnly(1, "chosen after the resize");
    _window->resize(GetParam().size);
    expectOnly(1, "resized back");
}

// A swipe towards the end of the reading direction brings the next page, the other way the one
// before.
TEST_P(YtDlpTabPagesTest, ASwipeMovesOnePage) {
    showInLook();
    click(text(u"Connection"_s));
    expectOnly(1, "chosen");
    swipe(!rightToLeft());
    expectOnly(2, "swiped onward");
    swipe(rightToLeft());
    expectOnly(1, "swiped back");
}

INSTANTIATE_TEST_SUITE_P(
    Looks, YtDlpTabPagesTest,
    testing::Values(PagesLook{"english", AppLocaleOption::english, {1280, 800}, AppMotionMode::full},
                    PagesLook{"englishNarrow", AppLocaleOption::english, {420, 800}, AppMotionMode::reduced},
                    PagesLook{"persian", AppLocaleOption::persian, {1280, 800}, AppMotionMode::full},
                    PagesLook{"persianStill", AppLocaleOption::persian, {1280, 800}, AppMotionMode::reduced},
                    PagesLook{"persianNarrow", AppLocaleOption::persian, {420, 800}, AppMotionMode::full},
                    PagesLook{"arabicNarrow", AppLocaleOption::arabic, {420, 800}, AppMotionMode::reduced}),
    [](const testing::TestParamInfo<PagesLook>& info) { return std::string(info.param.name); });

}  // namespace
