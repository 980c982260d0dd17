// The yt-dlp settings screen in a real window over the real holder: opened by its route and
// closed by its back button, its tabs chosen from the tab bar (scrolled by the wheel when narrow),
// and its controls driven as a user drives them: a switch clicked, a slider dragged, a text typed
// (its caret kept, a refused text kept with the checker's message), a drop-down picked, a preset
// saved from the dialog.

#include "settings_page_fixture.h"

#include "controls/notifications/app_notification_center.h"
#include "features/ytdlp_settings/yt_dlp_settings_view_model.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

class YtDlpSettingsPageTest : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        holder().setQuietPeriod(0ms);
    }

    YtDlpSettingsNotifier& holder() { return *root().ytDlpSettings(); }
    YtDlpSettingsViewModel* model() const { return viewModel<YtDlpSettingsViewModel>(u"ytDlpSettingsViewModel"_s); }

    int currentTab() const { return item(u"ytDlpTabPages"_s)->property("currentIndex").toInt(); }

    // Chooses a tab from the tab bar and waits until its page has slid fully into view, so that
    // a click lands on the control and not where it passes by.
    void chooseTab(const QString& label) {
        click(text(label));
        QQuickItem* pages = item(u"ytDlpTabPages"_s);
        auto* view = pages->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return !view->property("moving").toBool() &&
                   qFuzzyCompare(view->property("contentX").toReal() + 1, currentTab() * view->width() + 1);
        })) << label.toStdString();
        settle();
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

TEST_F(YtDlpSettingsPageTest, TheTabBarChoosesEachOfTheFourTabs) {
    showPage(u"YtDlpSettingsPage"_s);
    EXPECT_EQ(currentTab(), 0);
    const QStringList tabs{u"Presets"_s, u"Connection"_s, u"Captions"_s, u"Advanced"_s};
    for (int index = tabs.size() - 1; index >= 0; --index) {
        click(text(tabs[index]));
        EXPECT_EQ(currentTab(), index) << tabs[index];
    }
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
    EXPECT_EQ(holder().settings().rateLimit(), u"15K"_s);
    ASSERT_NE(text(u"Format: number with K/M/G suffix (e.g., 1M, 500K)"_s), nullptr);
    QTest::keyClick(_window.get(), Qt::Key_Backspace);
    EXPECT_EQ(field->property("errorText").toString(), QString());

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

}  // namespace
