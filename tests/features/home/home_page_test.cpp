// The home page loaded offscreen and driven: the quick preset chips, the link field's check,
// clear button and keys, the progress dialog's Cancel, and "/home?recent=<id>" reopening a link.

#include "home_fixture.h"
#include "home_window.h"

#include "controls/notifications/app_notification_banner_state.h"
#include "controls/notifications/app_notification_center.h"
#include "core/theme/theme_controller.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

namespace home_test {
namespace {

using test_support::await;
using test_support::waitUntil;

// Drives the home page in an offscreen window with the mouse, the keyboard and the router, while a
// scripted probe answers inspections and a runner completes downloads at once. The tests check the
// window's items against the root's settings, router and download list. The probe's script is
// shared state: a test changes its formats, failure or hold before the step that reads them, and
// lets a held probe go before it ends. The window stands over the root, so it is built after it
// and destroyed before it; some tests replace it with one of another size.
class HomePage : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced});
        ThemeController::instance()->setInputs(inputs);
        // The default script is one ready format, with video and audio in the same stream. Tests
        // that need separate streams replace the list before they open the chooser.
        scriptedProbe.info = Json{{"title", "Clip"}};
        scriptedProbe.formats = {VideoFormat::fromJson(
            {{"format_id", "18"}, {"height", 360}, {"vcodec", "avc1"}, {"acodec", "mp4a"}, {"ext", "mp4"}})};
        // The route is set before the window is built, so Home is the first page it loads.
        _root->router()->go(QStringLiteral("/home"));
        _window = std::make_unique<HomeWindow>(QSize(1100, 800));
        // A fatal failure in SetUp keeps the test body from running, so the tests may take the
        // page for granted.
        ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that failed early, when there may be no window yet.
        if (_window) {
            EXPECT_TRUE(_window->harness().warnings().isEmpty()) << _window->harness().warnings().join(u'\n');
        }
        // Before the base's TearDown, which ends the root that the page's view model works on.
        _window.reset();
        HomeFixture::TearDown();
    }

    // Needs the home page open: a missing status item is not tested for.
    QString statusLine() const {
        return _window->item(QStringLiteral("linkStatusText"))->property("english").toString();
    }

    // Remembers a link with the scripted formats and opens it from the location, as the recent
    // links screen does: the chooser opens without probing.
    void openRememberedLink(const QString& url, const QString& title,
                            const QString& videoInfoJson = QStringLiteral("{}")) {
        RecentLink::Fields fields;
        fields.url = url;
        fields.title = title;
        // Takes the probe's formats as they are at this moment, so a test has to script them
        // before it calls this.
        fields.formatsJson = RecentLink::formatsJsonOf(scriptedProbe.formats);
        fields.videoInfoJson = videoInfoJson;
        fields.createdAt = QDateTime::currentDateTime();
        // Waits for the store because the location needs the id, which comes with the stored link.
        const RecentLink stored = await(_root->recentLinks()->addRecentLink(RecentLink(fields)));
        _root->router()->go(QStringLiteral("/home?recent=%1").arg(*stored.id()));
    }

    std::unique_ptr<HomeWindow> _window;
};

TEST_F(HomePage, QuickPresetChipsApplyTheirPresetAndACustomPresetIsNamed) {
    QQuickItem* status = _window->item(QStringLiteral("quickPresetStatus"));
    ASSERT_NE(status, nullptr);
    // The preset with the id "default" is shown to the user as "Balanced".
    EXPECT_EQ(status->property("text").toString(), QStringLiteral("Balanced: 4 fragments · 10 retries"));
    _window->click(_window->item(QStringLiteral("quickPreset_speed")));
    EXPECT_EQ(_root->ytDlpSettings()->settings().preset(), QStringLiteral("speed"));
    EXPECT_TRUE(_window->item(QStringLiteral("quickPreset_speed"))->property("checked").toBool());
    EXPECT_FALSE(_window->item(QStringLiteral("quickPreset_default"))->property("checked").toBool());

    // This change comes through the settings and not from a chip, so it shows that the page
    // follows the settings themselves. With "custom" active none of the five chips may look
    // chosen.
    YtDlpSettings::Changes custom;
    custom.preset = QStringLiteral("custom");
    await(_root->ytDlpSettings()->updateSettings(_root->ytDlpSettings()->settings().copyWith(custom)));
    _window->settle();
    EXPECT_EQ(status->property("text").toString(), QStringLiteral("Custom preset is active"));
    for (const char* id : {"default", "speed", "resilient", "gentle_youtube", "limited_bandwidth"}) {
        EXPECT_FALSE(_window->item(QStringLiteral("quickPreset_") + QLatin1String(id))->property("checked").toBool())
            << id;
    }

    _window->click(_window->item(QStringLiteral("quickPresetDetailsLink")));
    // The details are pushed on top of Home, which is why they appear among the pushed locations.
    EXPECT_EQ(_root->router()->pushedLocations(), QStringList{QStringLiteral("/ytdlp-settings")});
}

TEST_F(HomePage, TheGentleHintStaysUntilClosedAndItsTapLoadsGentleYouTube) {
    AppNotificationCenter* center = AppNotificationCenter::instance();
    center->setDisplayTimeScale(0.02);  // any timed banner would be gone after 100 ms
    // The notification center is shared by the whole process, and a failed ASSERT returns early;
    // the guard restores the normal time on that way out too.
    const auto normalTime = qScopeGuard([center] { center->setDisplayTimeScale(1); });
    // The signal is sent from the page's own view model, so the test needs neither a YouTube link
    // nor a failed download to bring up the hint.
    auto* viewModel = _window->item(QStringLiteral("homePage"))->findChild<HomeViewModel*>();
    ASSERT_NE(viewModel, nullptr);
    YouTubeQuestions* questions = viewModel->youTubeQuestions();

    emit questions->gentleHintRequested();
    // A QPointer, because the banner may be destroyed while the test waits; it would then turn
    // null instead of dangling.
    QPointer<QQuickItem> banner = center->shownBanner();
    ASSERT_NE(banner, nullptr);
    // Four times the 100 ms that a timed banner would last at this scale.
    QTest::qWait(400);
    ASSERT_EQ(center->shownBanner(), banner) << "the hint stays until the user closes it";
    EXPECT_FALSE(banner->findChild<AppNotificationBannerState*>()->dismissed());
    // The close button and the tap area are two targets on one banner: the first must leave the
    // preset alone, the second must change it.
    _window->click(banner->findChild<QQuickItem*>(QStringLiteral("bannerCloseButton")));
    ASSERT_TRUE(waitUntil([&] { return center->shownBanner() == nullptr; }, std::chrono::milliseconds(3000)));
    EXPECT_EQ(_root->ytDlpSettings()->settings().preset(), QStringLiteral("default")) << "closing is not choosing";

    // The first banner is gone, so the hint is asked for again to try the tap on a fresh one.
    emit questions->gentleHintRequested();
    banner = center->shownBanner();
    ASSERT_NE(banner, nullptr);
    _window->click(banner->findChild<QQuickItem*>(QStringLiteral("bannerTapArea")));
    ASSERT_TRUE(
        waitUntil([&] { return _root->ytDlpSettings()->settings().preset() == QStringLiteral("gentle_youtube"); }));
}

TEST_F(HomePage, TheLinkFieldIsCheckedAsItChangesAndCanBeCleared) {
    QQuickItem* input = _window->item(QStringLiteral("linkInput"));
    QQuickItem* inspect = _window->item(QStringLiteral("inspectButton"));
    EXPECT_EQ(statusLine(), QStringLiteral("HTTP and HTTPS links supported by yt-dlp are accepted."));
    // With an empty field there is no clear button to be found; it comes with the first text.
    EXPECT_EQ(_window->item(QStringLiteral("clearLinkButton")), nullptr);

    // A complete address with another scheme is refused just like half an address.
    input->setProperty("text", QStringLiteral("ftp://example.com/a"));
    EXPECT_EQ(statusLine(), QStringLiteral("Paste a complete web address."));
    EXPECT_FALSE(inspect->isEnabled());
    // The scheme may be in capitals, and a space inside the link does not make it invalid.
    input->setProperty("text", QStringLiteral("HTTPS://example.com/a b"));
    EXPECT_EQ(statusLine(), QStringLiteral("Link is ready to inspect."));
    EXPECT_TRUE(inspect->isEnabled());

    _window->click(_window->waitFor(QStringLiteral("clearLinkButton")));
    EXPECT_EQ(input->property("text").toString(), QString());
    EXPECT_FALSE(inspect->isEnabled());
    EXPECT_EQ(statusLine(), QStringLiteral("HTTP and HTTPS links supported by yt-dlp are accepted."));
}

// The field's lines are only for wrapping: Tab and Shift+Tab move the keyboard on and back,
// Enter inspects, and neither key nor a pasted text leaves a control character in the link.
// The link field has the keyboard whenever Home opens: typing starts the link at once.
TEST_F(HomePage, TheLinkFieldTakesTheKeyboardWhenHomeOpens) {
    // The first arrival is the page loaded with the window, the second a page built anew after a
    // visit to the settings.
    for (int arrival = 1; arrival <= 2; ++arrival) {
        // Looked up again on each round, since the earlier page and its field are gone by then.
        QQuickItem* input = _window->waitFor(QStringLiteral("linkInput"));
        ASSERT_NE(input, nullptr);
        // Waited for, because the keyboard may reach the field a little after the page is there.
        ASSERT_TRUE(waitUntil([&] { return input->hasActiveFocus(); })) << "arrival " << arrival;
        if (arrival == 1) {
            QTest::keyClick(_window->window(), Qt::Key_A);
            EXPECT_EQ(input->property("text").toString(), QStringLiteral("a"));
        }
        _root->router()->go(QStringLiteral("/settings"));
        // Home must really have left before the router goes back; otherwise the second round could
        // meet the old page.
        ASSERT_TRUE(waitUntil([&] { return _window->item(QStringLiteral("homePage")) == nullptr; }));
        _root->router()->go(QStringLiteral("/home"));
        ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
    }
}

TEST_F(HomePage, TabMovesOnEnterInspectsAndTheLinkNeverHoldsControlCharacters) {
    QQuickItem* input = _window->item(QStringLiteral("linkInput"));
    _window->click(input);
    ASSERT_TRUE(input->hasActiveFocus());
    // The text holds a tab, a carriage return with a line feed, the right-to-left override U+202E
    // and a bell character. All of them must go, while the visible characters keep their order.
    QGuiApplication::clipboard()->setText(QStringLiteral("https://example.com/\tlong/\r\nlink\u202E?x=1\x07"));
    // Ctrl+V goes through the field's own paste and not the "Paste" button, so this way in has to
    // clean the text as well.
    QTest::keyClick(_window->window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("https://example.com/long/link?x=1"));
    EXPECT_EQ(statusLine(), QStringLiteral("Link is ready to inspect."));

    QTest::keyClick(_window->window(), Qt::Key_Tab);
    EXPECT_FALSE(input->hasActiveFocus()) << "Tab moves on";
    QTest::keyClick(_window->window(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(input->hasActiveFocus()) << "Shift+Tab comes back";
    // Neither Tab nor Shift+Tab may have left a character behind on its way.
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("https://example.com/long/link?x=1"));

    // Without the hold the scripted probe would answer at once, and the dialog might be gone
    // before it could be seen.
    scriptedProbe.holdInfo = true;
    QTest::keyClick(_window->window(), Qt::Key_Return);
    ASSERT_NE(_window->waitFor(QStringLiteral("inspectionCancel")), nullptr) << "Enter inspects";
    EXPECT_EQ(scriptedProbe.infoCalls, 1);
    // Enter must start the inspection without adding a line break to the link.
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("https://example.com/long/link?x=1"));
    _window->click(_window->item(QStringLiteral("inspectionCancel")));
    ASSERT_TRUE(waitUntil([&] { return _window->item(QStringLiteral("inspectionCancel")) == nullptr; }));
    // The held probe waits without a time limit. Letting it go here ends its coroutine while the
    // probe and the root are still alive.
    emit scriptedProbe.released.fired();
}

// A failed inspection leaves the keyboard in the link field, however it was started and whether
// the dialog fades or not: Enter tries the link again at once. The status line keeps speaking of
// the link itself; the failure is told in its banner.
TEST_F(HomePage, AFailedInspectionLeavesTheKeyboardInTheLinkField) {
    // Stays set for the whole test, so both attempts in both motion modes fail.
    scriptedProbe.infoFailure = QStringLiteral("HTTP Error 404");
    for (const AppMotionMode motion : {AppMotionMode::reduced, AppMotionMode::full}) {
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = motion});
        ThemeController::instance()->setInputs(inputs);
        // Counted afresh for each motion mode: 1 after the click, 2 after Enter.
        scriptedProbe.infoCalls = 0;
        QQuickItem* input = _window->item(QStringLiteral("linkInput"));
        input->setProperty("text", QStringLiteral("https://example.com/a"));
        _window->click(_window->item(QStringLiteral("inspectButton")));
        ASSERT_TRUE(waitUntil([&] { return scriptedProbe.infoCalls == 1; })) << int(motion);
        // The lookup stops finding the dialog once it closes, which may be before its fade is
        // over; the object itself is therefore watched below.
        ASSERT_TRUE(waitUntil([&] { return _window->item(QStringLiteral("inspectionProgressDialog")) == nullptr; }));
        QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->property("title").toString(), QStringLiteral("Download needs attention"));
        // The dialog has faded out, where it fades.
        QObject* dialog =
            _window->item(QStringLiteral("homePage"))->findChild<QObject*>(QStringLiteral("inspectionProgressDialog"));
        ASSERT_NE(dialog, nullptr);
        // The keyboard is checked after this wait, because a dialog that is still fading may still
        // hold it.
        ASSERT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
        EXPECT_TRUE(input->hasActiveFocus()) << int(motion);
        EXPECT_EQ(statusLine(), QStringLiteral("Link is ready to inspect."));

        // No click on the field comes first: Enter has to work from where the failure left the
        // keyboard.
        QTest::keyClick(_window->window(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return scriptedProbe.infoCalls == 2; })) << int(motion) << ": Enter inspects again";
        // The second dialog must be closed before the next round changes the motion mode and
        // clicks "Inspect formats" again.
        ASSERT_TRUE(waitUntil([&] { return _window->item(QStringLiteral("inspectionProgressDialog")) == nullptr; }));
    }
}

// "Paste" and "Inspect formats" share a row while their labels fit; with text at 140 % on a
// 420 px window they stand one above the other, each label whole.
TEST_F(HomePage, TheLinkButtonsKeepTheirWholeLabelsWithLargeTextOnANarrowWindow) {
    // Each case names the window size, the text scale and whether the buttons are expected in one
    // row.
    for (const auto& [size, textScale, sideBySide] :
         {std::tuple{QSize(1100, 800), 1.0, true}, std::tuple{QSize(420, 760), 1.4, false}}) {
        ThemeInputs inputs;
        inputs.appearance =
            AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced, .textScale = textScale});
        ThemeController::instance()->setInputs(inputs);
        // Reset first, so the old window is gone before the new one is built; assigning alone
        // would destroy it only after that.
        _window.reset();
        _window = std::make_unique<HomeWindow>(size);
        ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
        _window->settle();
        QQuickItem* paste = _window->item(QStringLiteral("pasteButton"));
        QQuickItem* inspect = _window->item(QStringLiteral("inspectButton"));
        for (QQuickItem* button : {paste, inspect}) {
            // A button narrower than its implicit width has to cut its label. Half a pixel is
            // allowed for rounding.
            EXPECT_LE(button->implicitWidth(), button->width() + 0.5) << textScale;
        }
        // Equal y means one row, different y means stacked; the comparison has to come out as the
        // case says.
        EXPECT_EQ(paste->y() == inspect->y(), sideBySide) << textScale;
    }
}

// On a narrow window the floating bar covers nothing of the page, "Paste", "Inspect formats" and
// the quick presets included, wherever it is scrolled: the page's scroll view ends above the bar.
// A wide window has no floating bar and the page runs to the window's bottom.
TEST_F(HomePage, OnANarrowWindowTheFloatingBarCoversNothingOfThePage) {
    // The window from SetUp is wide, so a narrow one takes its place.
    _window.reset();
    _window = std::make_unique<HomeWindow>(QSize(420, 760));
    ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
    _window->settle();
    QQuickItem* bar = _window->item(QStringLiteral("floatingBar"));
    ASSERT_NE(bar, nullptr) << "a narrow window floats its navigation";
    QQuickItem* scroller = _window->item(QStringLiteral("homeScroller"));
    // Both edges are mapped to the scene, because the bar and the scroller have different parents
    // and their own y values cannot be compared.
    const double barTop = bar->mapToScene(QPointF(0, 0)).y();
    // Clipping matters as much as the edge below: without it, scrolled content would be drawn past
    // the view's end and under the bar.
    EXPECT_TRUE(scroller->clip());
    EXPECT_LE(scroller->mapToScene(QPointF(0, scroller->height())).y(), barTop);

    _window.reset();
    _window = std::make_unique<HomeWindow>(QSize(1100, 800));
    ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
    scroller = _window->item(QStringLiteral("homeScroller"));
    // The bottom edge is exactly the window's height, so no strip stays reserved for a bar that is
    // not there.
    EXPECT_EQ(scroller->mapToScene(QPointF(0, scroller->height())).y(), 800);
}

// On a narrow window the YouTube methods stand stacked under the text, each 48 high.
TEST_F(HomePage, OnANarrowWindowTheYouTubeMethodsStandStackedEach48High) {
    _window.reset();
    _window = std::make_unique<HomeWindow>(QSize(400, 700));
    ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
    // A YouTube link brings up the choice of method when inspection is asked for.
    _window->item(QStringLiteral("linkInput"))
        ->setProperty("text", QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"));
    _window->click(_window->item(QStringLiteral("inspectButton")));
    QQuickItem* newMethod = _window->waitFor(QStringLiteral("methodNew"));
    ASSERT_NE(newMethod, nullptr);
    // Lets the layout finish, so the heights and positions read below are the final ones.
    _window->settle();
    QQuickItem* ytDlp = _window->item(QStringLiteral("methodYtDlp"));
    EXPECT_TRUE(newMethod->isVisible());
    EXPECT_DOUBLE_EQ(newMethod->height(), 48.0);
    EXPECT_DOUBLE_EQ(ytDlp->height(), 48.0);
    EXPECT_LT(newMethod->y(), ytDlp->y()) << "the new method first";
    // Escape closes the question with no method chosen, so the test ends with no inspection under
    // way.
    QTest::keyClick(_window->window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !newMethod->isVisible(); }));
}

TEST_F(HomePage, CancelClosesTheProgressDialogAndNothingElse) {
    // Keeps the inspection open until the test lets it go, so Cancel meets a running one.
    scriptedProbe.holdInfo = true;
    _window->item(QStringLiteral("linkInput"))->setProperty("text", QStringLiteral("https://example.com/a"));
    _window->click(_window->item(QStringLiteral("inspectButton")));
    ASSERT_NE(_window->waitFor(QStringLiteral("inspectionCancel")), nullptr);
    _window->click(_window->item(QStringLiteral("inspectionCancel")));
    ASSERT_TRUE(waitUntil([&] { return _window->item(QStringLiteral("inspectionProgressDialog")) == nullptr; }));
    EXPECT_NE(_window->item(QStringLiteral("homePage")), nullptr) << "the screen under the dialog stays";
    // The probe now answers after the cancellation. This is the case that matters: a late result
    // must not open the chooser.
    emit scriptedProbe.released.fired();
    // Something that must not happen cannot be waited for, so the page gets 100 ms in which a
    // chooser could wrongly appear.
    QTest::qWait(100);
    EXPECT_EQ(_window->item(QStringLiteral("formatSelectionPage")), nullptr);
    EXPECT_NE(_window->item(QStringLiteral("homePage")), nullptr);
}

// Escape cancels the inspection as its Cancel does, and the next inspection shows the dialog again.
TEST_F(HomePage, EscapeCancelsTheInspectionAsCancelDoes) {
    scriptedProbe.holdInfo = true;
    _window->item(QStringLiteral("linkInput"))->setProperty("text", QStringLiteral("https://example.com/a"));
    _window->click(_window->item(QStringLiteral("inspectButton")));
    ASSERT_NE(_window->waitFor(QStringLiteral("inspectionCancel")), nullptr);
    QTest::keyClick(_window->window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return _window->item(QStringLiteral("inspectionProgressDialog")) == nullptr; }));
    // As after Cancel, the late answer is let through and has to be dropped.
    emit scriptedProbe.released.fired();
    QTest::qWait(100);
    EXPECT_EQ(_window->item(QStringLiteral("formatSelectionPage")), nullptr) << "a cancelled inspection opens nothing";

    // The hold is still on, so the second dialog stays up long enough to be found.
    _window->click(_window->item(QStringLiteral("inspectButton")));
    EXPECT_NE(_window->waitFor(QStringLiteral("inspectionCancel")), nullptr);
    // Ends the second held inspection before the fixture is taken down.
    emit scriptedProbe.released.fired();
}

TEST_F(HomePage, ARecentLinkInTheLocationOpensTheChooserAndBackReturnsHome) {
    openRememberedLink(QStringLiteral("https://example.com/remembered"), QStringLiteral("Remembered clip"));
    QQuickItem* title = _window->waitFor(QStringLiteral("formatTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Remembered clip"));
    // The title and formats come from the stored link; the probe was not asked.
    EXPECT_EQ(scriptedProbe.infoCalls, 0);
    EXPECT_EQ(_window->item(QStringLiteral("addOutputsButton"))->property("text").toString(),
              QStringLiteral("Add 1 output"))
        << "a link of ready formats only opens with the best one chosen";
    _window->click(_window->item(QStringLiteral("formatBackButton")));
    ASSERT_TRUE(waitUntil([&] { return _window->item(QStringLiteral("formatSelectionPage")) == nullptr; }));
    // Going back queues nothing, even though a format was already chosen when the chooser opened.
    EXPECT_TRUE(_root->downloads()->items().isEmpty());
}

// The merge switch answers as every switch does: with separate video and audio streams it lies
// in the Tab order and Space turns merging off and on again; with ready formats only it cannot
// merge, is drawn faded and tells assistive technology that it is disabled, and a click changes
// nothing.
TEST_F(HomePage, TheMergeSwitchTakesTheKeyboardAndShowsWhenItCannotMerge) {
    // One set of formats and whether they can be merged; the checks below compare against
    // mergeAvailable instead of being written twice.
    struct Case {
        const char* what;
        QList<VideoFormat> formats;
        bool mergeAvailable;
    };
    // The second case copies the default formats here, before the loop below overwrites the
    // probe's list.
    const QList<Case> cases{
        {"separate streams",
         {VideoFormat::fromJson(
              {{"format_id", "137"}, {"height", 1080}, {"vcodec", "avc1"}, {"acodec", "none"}, {"ext", "mp4"}}),
          VideoFormat::fromJson(
              {{"format_id", "140"}, {"vcodec", "none"}, {"acodec", "mp4a"}, {"abr", 128}, {"ext", "m4a"}})},
         true},
        {"ready formats only", scriptedProbe.formats, false},
    };
    int opened = 0;
    for (const Case& c : cases) {
        // Set before the link is remembered, because the formats are written into it at that
        // moment.
        scriptedProbe.formats = c.formats;
        openRememberedLink(QStringLiteral("https://example.com/merge%1").arg(++opened), QStringLiteral("Clip"));
        QQuickItem* merge = _window->waitFor(QStringLiteral("mergeSwitch"));
        ASSERT_NE(merge, nullptr) << c.what;
        _window->settle();
        // The accessibility interface is what a screen reader is told. It is checked apart from
        // the drawing, since the two could disagree.
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(merge);
        ASSERT_NE(told, nullptr) << c.what;
        EXPECT_EQ(told->state().disabled, !c.mergeAvailable) << c.what;
        QQuickItem* track = merge->property("indicator").value<QQuickItem*>();
        // Any opacity below 1 counts as faded; the exact value is left to the theme.
        EXPECT_EQ(track->opacity() < 1, !c.mergeAvailable) << c.what << ": drawn as it answers";
        // Merging starts switched on where it is possible and off where it is not.
        EXPECT_EQ(merge->property("checked").toBool(), c.mergeAvailable) << c.what;

        // Shift+Tab from the first option lands on the switch exactly when it can be used.
        QQuickItem* cover = _window->item(QStringLiteral("coverButton"));
        // The keyboard is put on the cover option, the one after the switch, so a single Shift+Tab
        // tells whether the switch is in the Tab order.
        cover->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(_window->window(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(merge->hasActiveFocus(), c.mergeAvailable) << c.what;
        if (c.mergeAvailable) {
            QTest::keyClick(_window->window(), Qt::Key_Space);
            EXPECT_FALSE(merge->property("checked").toBool()) << c.what << ": Space turns merging off";
            QTest::keyClick(_window->window(), Qt::Key_Space);
            EXPECT_TRUE(merge->property("checked").toBool()) << c.what << ": and on again";
        } else {
            // A click on the disabled switch must leave it off.
            _window->click(merge);
            EXPECT_FALSE(merge->property("checked").toBool()) << c.what;
        }
        // The chooser is closed before the next link opens its own, so the next lookup cannot find
        // this one's switch.
        _window->click(_window->item(QStringLiteral("formatBackButton")));
        ASSERT_TRUE(
            test_support::waitUntil([&] { return _window->item(QStringLiteral("formatSelectionPage")) == nullptr; }));
    }
}

// Escape and Alt+Left leave the chooser as its "Back" does, wherever the keyboard is on it.
TEST_F(HomePage, EscapeAndAltLeftLeaveTheChooserAsBackDoes) {
    int opened = 0;
    // Each pair is a key with its modifiers; Left leaves the chooser together with Alt.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_Left, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        openRememberedLink(QStringLiteral("https://example.com/back%1").arg(++opened), QStringLiteral("Clip"));
        QQuickItem* add = _window->waitFor(QStringLiteral("addOutputsButton"));
        ASSERT_NE(add, nullptr);
        // With the keyboard on a button deep in the page, the key must still reach whatever closes
        // the chooser.
        add->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(_window->window(), key, modifiers);
        EXPECT_TRUE(test_support::waitUntil([&] {
            return _window->item(QStringLiteral("formatSelectionPage")) == nullptr;
        })) << "key "
            << int(key);
        EXPECT_NE(_window->item(QStringLiteral("homePage")), nullptr);
        // The keyboard stood on the button that queues, so this also shows that the key did not
        // press it.
        EXPECT_TRUE(_root->downloads()->items().isEmpty());
    }
}

// The chooser opened by Enter takes the keyboard, and coming back to Home, however the chooser is
// left and whether pages slide or not, puts it back in the link field: Enter inspects the link
// again at once.
TEST_F(HomePage, TheChooserTakesTheKeyboardAndBackGivesItToTheLinkField) {
    QQuickItem* input = _window->item(QStringLiteral("linkInput"));
    ASSERT_TRUE(waitUntil([&] { return input->hasActiveFocus(); }));
    // A string_view stops before the terminating zero; looping over the bare literal would send
    // that as a key too.
    for (const char key : std::string_view("https://example.com/clip")) {
        QTest::keyClick(_window->window(), key);
    }
    // The ways out of the chooser: a key, or (none) a click on its "Back".
    struct Way {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Key_unknown stands for the click on "Back"; the loop below tests for it before it sends a
    // key.
    const QList<Way> ways{{"Escape", Qt::Key_Escape, Qt::NoModifier},
                          {"Back", Qt::Key_unknown, Qt::NoModifier},
                          {"Alt+Left", Qt::Key_Left, Qt::AltModifier}};
    // Runs on across both motion modes, three ways each, so it ends at 6. The probe's own count is
    // not reset in this test either.
    int inspections = 0;
    for (const AppMotionMode motion : {AppMotionMode::reduced, AppMotionMode::full}) {
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = motion});
        ThemeController::instance()->setInputs(inputs);
        for (const Way& way : ways) {
            const std::string what =
                std::string(way.name) + (motion == AppMotionMode::full ? ", sliding" : ", at once");
            // Sent to the window without a click on the field, so each round after the first also
            // relies on the last one having given the keyboard back.
            QTest::keyClick(_window->window(), Qt::Key_Return);
            QQuickItem* chooser = _window->waitFor(QStringLiteral("formatSelectionPage"));
            ASSERT_NE(chooser, nullptr) << what;
            EXPECT_EQ(scriptedProbe.infoCalls, ++inspections) << what;
            // The chooser takes the keyboard once it has come in, not the link field beneath it.
            ASSERT_TRUE(waitUntil([&] {
                // Two conditions together: the chooser has fully come in, at opacity 1, and the
                // keyboard is on it or on something inside it. The null test covers moments when
                // no item has the keyboard.
                QQuickItem* focused = _window->window()->activeFocusItem();
                return chooser->property("opacity").toReal() == 1 && focused &&
                       (focused == chooser || chooser->isAncestorOf(focused));
            })) << what;
            if (way.key == Qt::Key_unknown) {
                _window->click(_window->item(QStringLiteral("formatBackButton")));
            } else {
                QTest::keyClick(_window->window(), way.key, way.modifiers);
            }
            ASSERT_TRUE(waitUntil([&] { return _window->item(QStringLiteral("formatSelectionPage")) == nullptr; }))
                << what;
            // No wait here: once the chooser is gone, the field must already have the keyboard, or
            // an Enter pressed at once would be lost.
            EXPECT_TRUE(input->hasActiveFocus()) << what;
            EXPECT_EQ(input->property("text").toString(), QStringLiteral("https://example.com/clip")) << what;
        }
    }
}

TEST_F(HomePage, ANarrowChoosersOptionsShowTheirLabelsAndTheKeyboardReachesThem) {
    // Replaced before the link is opened, so the chooser is laid out for 400 px from the start.
    _window.reset();
    _window = std::make_unique<HomeWindow>(QSize(400, 700));
    openRememberedLink(QStringLiteral("https://example.com/narrow"), QStringLiteral("Narrow clip"));
    ASSERT_NE(_window->waitFor(QStringLiteral("formatSelectionPage")), nullptr);

    QQuickItem* cover = _window->item(QStringLiteral("coverButton"));
    ASSERT_NE(cover, nullptr);
    QQuickItem* label = _window->text(QStringLiteral("Download cover"));
    ASSERT_NE(label, nullptr) << "a 400 px chooser shows its options' labels";
    // A Text item reports truncated when its words were cut to fit, so a label that ends in dots
    // would fail here.
    EXPECT_FALSE(label->property("truncated").toBool());

    // Going back from the download button lands on the cover option, named by its label.
    QQuickItem* add = _window->item(QStringLiteral("addOutputsButton"));
    // The download button is the known starting point; one step back must land on the cover
    // option, and one step forward must return.
    add->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(_window->window(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(cover->hasActiveFocus());
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(cover);
    ASSERT_NE(named, nullptr);
    // The accessible name has to match the visible label, so that someone who hears the option
    // gets the same words.
    EXPECT_EQ(named->text(QAccessible::Name), QStringLiteral("Download cover"));
    QTest::keyClick(_window->window(), Qt::Key_Tab);
    EXPECT_TRUE(add->hasActiveFocus());
}

TEST_F(HomePage, ASubtitleTrackCardShowsTheTracksName) {
    // The stored video information is what the chooser reads its tracks from. Each language has a
    // list of files, and the name is optional: "en" has one, "de" has none.
    openRememberedLink(
        QStringLiteral("https://example.com/subtitled"), QStringLiteral("Subtitled clip"),
        QString::fromUtf8(
            R"json({"subtitles": {"en": [{"url": "https://example.com/s.vtt", "ext": "vtt", "name": "English (United Kingdom)"}],
                                                 "de": [{"url": "https://example.com/d.vtt", "ext": "vtt"}]}})json"));
    ASSERT_NE(_window->waitFor(QStringLiteral("formatSelectionPage")), nullptr);
    _window->click(_window->item(QStringLiteral("subtitlesButton")));
    ASSERT_NE(_window->waitFor(QStringLiteral("subtitleList"), 5000), nullptr);

    // A named track shows its name; one without a name, its language code.
    for (const auto& [id, name] : {std::pair{"manual:en", "English (United Kingdom)"}, std::pair{"manual:de", "de"}}) {
        QQuickItem* title = _window->waitFor(QStringLiteral("trackTitle_") + QLatin1String(id), 5000);
        ASSERT_NE(title, nullptr) << id;
        EXPECT_EQ(title->property("text").toString(), QLatin1String(name)) << id;
        // The right text in an item of no width would still be invisible, so the width is checked
        // too.
        EXPECT_GT(title->width(), 0) << id;
    }
}

TEST_F(HomePage, EveryFormatRowShowsItsCodecTitle) {
    // Replaces the default script with one ready format, two video streams and one audio stream,
    // so the three format tabs all have something to show.
    scriptedProbe.formats.clear();
    for (const Json& map :
         {Json{
              {"format_id", "18"}, {"height", 360}, {"vcodec", "avc1.42001E"}, {"acodec", "mp4a.40.2"}, {"ext", "mp4"}},
          Json{{"format_id", "137"}, {"height", 1080}, {"vcodec", "avc1.640028"}, {"acodec", "none"}, {"ext", "mp4"}},
          Json{{"format_id", "248"}, {"height", 1080}, {"vcodec", "vp9"}, {"acodec", "none"}, {"ext", "webm"}},
          Json{{"format_id", "251"}, {"abr", 130.2}, {"vcodec", "none"}, {"acodec", "opus"}, {"ext", "webm"}}}) {
        // Read through fromJson, the way real probe data is, so the codec titles below come from
        // raw values such as "avc1.640028" and not from ready-made text.
        scriptedProbe.formats << VideoFormat::fromJson(map);
    }
    openRememberedLink(QStringLiteral("https://example.com/every-kind"), QStringLiteral("Every kind of format"));
    ASSERT_NE(_window->waitFor(QStringLiteral("formatSelectionPage")), nullptr);

    // Tabs: ready formats, separate video streams, separate audio streams.
    for (const auto& [tab, id, title] :
         {std::tuple{0, "18", "H.264 • MP4 + audio"}, std::tuple{1, "137", "H.264 • MP4"},
          std::tuple{1, "248", "VP9 • WEBM"}, std::tuple{2, "251", "Opus • WEBM"}}) {
        // For "248" the tab is already the right one; setting the same index again changes
        // nothing, and its bucket may be open from the round before.
        _window->item(QStringLiteral("formatTabs"))->setProperty("currentIndex", tab);
        _window->settle();
        // Every bucket of the tab opens, as a tap on its header opens it.
        const auto closedBucket = [this] {
            return PageWindow::findIn(
                _window->window()->contentItem(),
                [](QQuickItem* item) {
                    // The expanded state is read from the item two levels above the header, so
                    // this line depends on how the bucket is nested and has to follow if that
                    // changes.
                    return item->objectName().startsWith(QStringLiteral("bucket_")) &&
                           !item->parentItem()->parentItem()->property("expanded").toBool();
                },
                PageWindow::Shown::onScreen);
        };
        // Searches afresh after each click, because an opened bucket moves those below it. The
        // loop ends when no header on screen belongs to a closed bucket.
        for (QQuickItem* header = closedBucket(); header; header = closedBucket()) {
            _window->click(header);
            _window->settle();
        }
        QQuickItem* shown = _window->waitFor(QStringLiteral("formatTitle_") + QLatin1String(id), 5000);
        ASSERT_NE(shown, nullptr) << id;
        // The title is made from codec and container: "avc1" reads as H.264, and the ready format
        // alone adds "+ audio".
        EXPECT_EQ(shown->property("text").toString(), QString::fromUtf8(title)) << id;
        EXPECT_GT(shown->width(), 0) << id;
    }
}

}  // namespace
}  // namespace home_test
