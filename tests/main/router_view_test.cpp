// The router's views in a real window: the shell and root navigators follow the router, the
// rail and bars navigate, a horizontal swipe changes pages on narrow windows, pushed pages cover
// the navigation, unknown locations show "Page not found", pages change at once while animations
// are off, the floating bar collapses on scrolling, and the update section is scrolled into view.

#include "main/app_composition.h"
#include "qml_harness.h"
#include "support/await.h"
#include "support/child_processes.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/navigation/app_page_factory.h"
#include "core/navigation/app_pages.h"
#include "core/navigation/floating_navigation.h"
#include "core/navigation/scroll_reveal.h"
#include "core/theme/theme_controller.h"
#include "support/qt_waits.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture with a composition root, a QML harness and one window for each test. Motion starts out
// reduced, which makes page changes finish within the router call, so most tests check the
// navigators straight after go() or push(). Tests that need animations turn them on and wait.
class RouterView : public ::testing::Test {
protected:
    // The appearance is set before show() makes a window, so the first layout already has reduced
    // motion.
    RouterView() : _root(AppServices::processWide()) { setAppearance(AppMotionMode::reduced); }

    void TearDown() override {
        // Theme and language go back to their defaults while the window still lives, so warnings
        // from bindings that this re-evaluates are in the list checked below.
        ThemeController::instance()->setInputs({});
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n');
        // The settings page's tool cards ask the tools for their versions as they are made: when
        // the pages go, those tools still run, and the reads waiting for them end before the test.
        _window.reset();
        EXPECT_TRUE(test_support::waitForChildProcessesToEnd());
    }

    // Replaces the theme inputs as a whole: whatever is not passed returns to its default.
    // setAppearance(AppMotionMode::full), for one, also turns the floating navigation back on.
    void setAppearance(AppMotionMode motion, bool floatingNavigation = true) {
        ThemeInputs inputs;
        inputs.appearance =
            AppAppearanceSettings().copyWith({.floatingNavigation = floatingNavigation, .motionMode = motion});
        ThemeController::instance()->setInputs(inputs);
    }

    // `withPages` false leaves the router's views out: only `extra` follows the router.
    void show(int width, int height, const QString& extra = {}, bool withPages = true) {
        const QString pages = withPages ? u"AppRouterView { anchors.fill: parent }"_s : QString();
        // The new window is built before reset() destroys the one from an earlier show(). The last
        // arg() call fills both remaining places in one pass, so a percent sign inside `pages`
        // cannot be mistaken for the place of `extra`.
        _window.reset(qobject_cast<QQuickWindow*>(
            _harness
                .create(u"Window { width: %1; height: %2; visible: true; %3 %4 }"_s.arg(width).arg(height).arg(pages,
                                                                                                               extra))
                .release()));
        ASSERT_NE(_window, nullptr) << _harness.warnings().join(u'\n');
        ASSERT_TRUE(test_support::waitForExposed(_window.get()));
    }

    // The new width reaches the items through the event loop, so this waits until the root
    // navigator has it. It needs a window shown with the router's views, as it looks that
    // navigator up.
    void resize(int width) {
        _window->setWidth(width);
        ASSERT_TRUE(test_support::waitUntil([&] { return item("rootNavigator")->width() == width; }));
    }

    // Items of that name in the window's item tree (a repeater's items are no object children).
    static QList<QQuickItem*> itemsNamed(QQuickItem* under, const QString& name) {
        // Searches depth first, a parent before its children, and goes on below a match. `under`
        // itself is not tested.
        QList<QQuickItem*> found;
        for (QQuickItem* child : under->childItems()) {
            if (child->objectName() == name) {
                found.append(child);
            }
            found.append(itemsNamed(child, name));
        }
        return found;
    }

    // The first match, visible or not; null when the tree holds none, which some tests use to show
    // that a page is gone.
    QQuickItem* item(const QString& name) const {
        const QList<QQuickItem*> found = itemsNamed(_window->contentItem(), name);
        return found.isEmpty() ? nullptr : found.constFirst();
    }

    // The visible item of that name (the bar's destinations exist in both bars).
    QQuickItem* shown(const QString& name) const {
        // isVisible() is false for an item inside a hidden parent too, so the destinations of the
        // bar not in use are passed over.
        for (QQuickItem* candidate : itemsNamed(_window->contentItem(), name)) {
            if (candidate->isVisible()) {
                return candidate;
            }
        }
        return nullptr;
    }

    // A type defined in QML has a generated suffix after its name in the meta-object, hence the
    // comparison by prefix. Null gives false, so a missing page fails the expectation instead of
    // crashing the test.
    static bool isA(const QObject* object, const char* type) {
        return object && QString::fromLatin1(object->metaObject()->className()).startsWith(QLatin1String(type));
    }

    // The page on top of the named navigator. The navigator has to be in the window, since its
    // lookup is not checked here.
    QQuickItem* current(const char* navigator) const {
        return item(QString::fromLatin1(navigator))->property("currentItem").value<QQuickItem*>();
    }

    // Waits for a frame, by which positioners have placed what changed.
    void settle() {
        // The spy is connected before the frame is requested, so the swap cannot be missed.
        // update() asks for a frame even when nothing in the scene changed; without it the wait
        // could time out on a still window.
        QSignalSpy frames(_window.get(), &QQuickWindow::frameSwapped);
        _window->update();
        ASSERT_TRUE(test_support::waitForSignal(frames, std::chrono::seconds(2)));
    }

    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        // The centre is worked out after a frame, because a position read before the positioners
        // ran could make the click land beside the target.
        settle();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Moves in equal steps, as a single jump would not look like a gesture. From x 300 to 140 in 8
    // steps the pointer moves 20 px at a time: 280, 260 and so on. Multiplying before dividing
    // makes the last step land exactly on `to`.
    void drag(QPoint from, QPoint to, int steps = 8) {
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(_window.get(), from + (to - from) * step / steps, 10);
        }
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, to, 10);
    }

    // Sends the event directly, so its handlers have run when this returns. A notch is 120; a
    // negative angle scrolls down, a positive one up.
    void wheel(QPoint at, int angleY) {
        QWheelEvent event(at, _window->mapToGlobal(at), {}, QPoint(0, angleY), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(_window.get(), &event);
    }

    AppRouter& router() { return *_root.router(); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes before the engine that made it, and the engine before the root that owns the
    // router.
    AppComposition _root;
    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
};

TEST_F(RouterView, ShowsThePageOfEachPathInsideTheScaffold) {
    show(1280, 800);
    EXPECT_TRUE(isA(current("rootNavigator"), "MainScaffold"));
    EXPECT_TRUE(isA(current("shellNavigator"), "HomePage"));
    // `selected` is the destination's position in the rail, which differs from the order of the
    // cases. Home comes last so that the query check after the loop starts on it.
    const struct {
        const char* location;
        const char* page;
        int selected;
    } cases[] = {{"/downloads", "DownloadsLibraryPage", 2},
                 {"/history", "RecentLinksPage", 1},
                 {"/settings", "SettingsPage", 3},
                 {"/home", "HomePage", 0}};
    for (const auto& c : cases) {
        router().go(QString::fromLatin1(c.location));
        EXPECT_TRUE(isA(current("shellNavigator"), c.page)) << c.location;
        // A depth of 1 shows that go() replaces the shell's page instead of stacking a new one on
        // it.
        EXPECT_EQ(item("shellNavigator")->property("depth").toInt(), 1) << c.location;
        // All four destinations are checked, so an old one that stayed selected beside the new one
        // is caught as well.
        for (int index = 0; index < 4; ++index) {
            EXPECT_EQ(item(u"railDestination%1"_s.arg(index))->property("selected").toBool(), index == c.selected)
                << c.location << " " << index;
        }
    }
    // A new query for the same page keeps the page; it reads the query from the router.
    QQuickItem* home = current("shellNavigator");
    router().go(u"/home?recent=12"_s);
    // The pointers are compared: a rebuilt HomePage would have the right type but would have lost
    // its state.
    EXPECT_EQ(current("shellNavigator"), home);
}

// Tests both sides of each limit: 1240 extends the rail and 1239 folds it to 72, 760 still has the
// rail and 759 replaces it with the floating bar.
TEST_F(RouterView, LayoutFollowsTheWidth) {
    show(1240, 700);
    QQuickItem* rail = item("scaffoldRail");
    EXPECT_TRUE(rail->isVisible());
    EXPECT_GE(rail->width(), 212);
    resize(1239);
    EXPECT_EQ(rail->width(), 72);
    resize(760);
    EXPECT_TRUE(rail->isVisible());
    EXPECT_FALSE(item("floatingBar")->isVisible());
    // The page lies beside the rail, 12 from its edge.
    EXPECT_EQ(item("pageArea")->x(), 12 + 72 + 12);
    resize(759);
    EXPECT_FALSE(rail->isVisible());
    EXPECT_TRUE(item("floatingBar")->isVisible());
    // Without the rail the page area starts at the window's edge, so neither the rail's width nor
    // its margins stay reserved.
    EXPECT_EQ(item("pageArea")->x(), 0);
    EXPECT_EQ(item("floatingBar")->width(), 324);
    // The clearance belongs to the floating bar: 82 while it is in use, and 0 below once the
    // bottom bar takes its place.
    EXPECT_EQ(FloatingNavigation::instance()->scrollClearance(), 82);

    // The kind of bar changes in the open window, at the same width, so the scaffold has to follow
    // the setting and not just a resize.
    setAppearance(AppMotionMode::reduced, false);
    EXPECT_FALSE(item("floatingBar")->isVisible());
    EXPECT_TRUE(item("bottomBar")->isVisible());
    EXPECT_EQ(item("bottomBar")->height(), 80);
    EXPECT_EQ(FloatingNavigation::instance()->scrollClearance(), 0);
}

// German labels at 130 % text on a 420 px window keep within their destinations, on the
// floating bar and on the bottom bar: neighbouring labels never run together.
TEST_F(RouterView, BarLabelsKeepWithinTheirDestinations) {
    LocalizationController::instance()->setOption(AppLocaleOption::german);
    for (const bool floating : {true, false}) {
        // Built by hand because setAppearance() takes no text scale and would put it back to its
        // default.
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith(
            {.floatingNavigation = floating, .motionMode = AppMotionMode::reduced, .textScale = 1.3});
        ThemeController::instance()->setInputs(inputs);
        show(420, 760);
        settle();
        // Starts as a null rectangle, which intersects nothing, so the first visible label passes
        // the overlap check.
        QRectF previous;
        for (int index = 0; index < 4; ++index) {
            QQuickItem* destination = shown(u"barDestination%1"_s.arg(index));
            ASSERT_NE(destination, nullptr) << floating << " " << index;
            QQuickItem* label = itemsNamed(destination, u"destinationLabel"_s).value(0);
            ASSERT_NE(label, nullptr);
            // A hidden label takes no room. `previous` stays at the last visible one, so the next
            // label is compared with its nearest visible neighbour.
            if (!label->isVisible()) {
                continue;
            }
            // Both rectangles are mapped to the scene, since label and destination have different
            // coordinate systems of their own.
            const QRectF area = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
            const QRectF own = destination->mapRectToScene(QRectF(0, 0, destination->width(), destination->height()));
            EXPECT_GE(area.left(), own.left()) << floating << " " << label->property("text").toString().toStdString();
            EXPECT_LE(area.right(), own.right()) << floating << " " << label->property("text").toString().toStdString();
            // A label cut short would also keep within its destination, so the full text has to be
            // there.
            EXPECT_FALSE(label->property("truncated").toBool()) << label->property("text").toString().toStdString();
            EXPECT_FALSE(previous.intersects(area)) << floating << " " << index;
            previous = area;
        }
    }
}

// Goes from folded to extended, back, and to extended again, so a position left over from either
// arrangement shows up.
TEST_F(RouterView, DestinationsRearrangeWhenTheRailExtendsAndFolds) {
    show(900, 700);
    for (const int width : {1240, 900, 1240}) {
        resize(width);
        settle();
        QQuickItem* destination = item("railDestination0");
        QQuickItem* indicator = itemsNamed(destination, u"destinationIndicator"_s).value(0);
        QQuickItem* label = itemsNamed(destination, u"destinationLabel"_s).value(0);
        EXPECT_EQ(indicator->width(), 56) << width;
        if (width >= 1240) {
            // The indicator has the same x in both arrangements: 8 here, and (72 - 56) / 2 = 8
            // when centred in the folded rail. The extended label follows at 8 + 56 + 12 = 76.
            EXPECT_EQ(indicator->x(), 8);
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->x(), 8 + 56 + 12);
        } else {
            EXPECT_EQ(indicator->x(), (72 - 56) / 2);
            EXPECT_FALSE(label->isVisible());
        }
    }
}

// Takes the same route through rail, floating bar and bottom bar. Each click aims at a destination
// other than the current one, so a click without effect leaves the wrong location behind.
TEST_F(RouterView, RailAndBarsNavigateByPointerAndKeyboard) {
    show(1280, 800);
    click(item("railDestination3"));
    EXPECT_EQ(router().location(), "/settings");
    resize(900);
    click(item("railDestination2"));
    EXPECT_EQ(router().location(), "/downloads");

    resize(400);
    // Both bars hold a barDestination1, so shown() picks the one on screen; item() might return
    // the hidden one, and the click would miss.
    click(shown("barDestination1"));
    EXPECT_EQ(router().location(), "/history");
    setAppearance(AppMotionMode::reduced, false);
    click(shown("barDestination0"));
    EXPECT_EQ(router().location(), "/home");

    // Destinations take the keyboard focus and go with Enter or Space; their names are their labels.
    QQuickItem* downloads = shown("barDestination2");
    // Focus is set directly, so this part tests the keys and not the tab order; the Shift+Tab
    // below covers the step between neighbours.
    downloads->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(_window.get(), Qt::Key_Return);
    EXPECT_EQ(router().location(), "/downloads");
    QQuickItem* settings = shown("barDestination3");
    settings->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(_window.get(), Qt::Key_Space);
    EXPECT_EQ(router().location(), "/settings");
    QTest::keyClick(_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(downloads->hasActiveFocus());
    // Assistive technology reads this name, here in the default English.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(downloads);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Downloads");
}

// The pages lie in the order of the destinations: Home, History, Downloads, Settings. Reading left
// to right, a drag to the left goes to the next page and a drag to the right goes back.
TEST_F(RouterView, HorizontalSwipeChangesPagesOnNarrowWindowsOnly) {
    show(400, 700);
    router().go(u"/history"_s);
    // 160 px to the left with a drift of 10 px downwards: a mostly horizontal drag still counts as
    // a swipe.
    drag(QPoint(300, 300), QPoint(140, 310));
    EXPECT_EQ(router().location(), "/downloads");
    drag(QPoint(100, 300), QPoint(260, 300));
    EXPECT_EQ(router().location(), "/history");
    drag(QPoint(100, 300), QPoint(260, 300));
    EXPECT_EQ(router().location(), "/home");
    // Nothing lies before Home.
    drag(QPoint(100, 300), QPoint(260, 300));
    EXPECT_EQ(router().location(), "/home");
    // A vertical drag is no swipe.
    drag(QPoint(200, 200), QPoint(180, 500));
    EXPECT_EQ(router().location(), "/home");

    // At 800 the rail is in use. The drag covers 200 px to the left, further than the one that
    // changed the page at 400, and still has no effect.
    resize(800);
    drag(QPoint(500, 300), QPoint(300, 300));
    EXPECT_EQ(router().location(), "/home");
}

TEST_F(RouterView, RightToLeftSwipeToTheRightGoesToTheNextPage) {
    LocalizationController::instance()->setOption(AppLocaleOption::persian);
    show(400, 700);
    // The same drag that goes back in a left-to-right language; from Home it now leads forward to
    // History.
    drag(QPoint(100, 300), QPoint(260, 300));
    EXPECT_EQ(router().location(), "/history");
}

// Keeps pointers to the scaffold and the settings page and compares them at the end, which proves
// that popping uncovers the same objects instead of making new ones.
TEST_F(RouterView, PushedSettingsCoverTheNavigationAndPopBackToTheUnchangedPage) {
    show(1280, 800);
    router().go(u"/settings"_s);
    QQuickItem* scaffold = current("rootNavigator");
    QQuickItem* settings = current("shellNavigator");

    router().push(u"/ytdlp-settings"_s);
    EXPECT_EQ(item("rootNavigator")->property("depth").toInt(), 2);
    QQuickItem* ytDlp = current("rootNavigator");
    EXPECT_TRUE(isA(ytDlp, "YtDlpSettingsPage"));
    EXPECT_FALSE(scaffold->isVisible());
    // The rail is covered: a click where it was reaches the pushed page, not the rail.
    click(item("railDestination0"));
    EXPECT_EQ(router().location(), "/settings");
    EXPECT_TRUE(router().canPop());

    // The page's own back button has to pop the router as well, not just the view, so both are
    // checked.
    click(itemsNamed(ytDlp, u"backButton"_s).value(0));
    EXPECT_FALSE(router().canPop());
    EXPECT_EQ(item("rootNavigator")->property("depth").toInt(), 1);
    EXPECT_EQ(current("rootNavigator"), scaffold);
    EXPECT_TRUE(scaffold->isVisible());
    EXPECT_EQ(current("shellNavigator"), settings);
}

// Starts from Home with a page pushed over it: one go() has to remove the cover and change the
// shell's page beneath.
TEST_F(RouterView, GoClosesPushedPages) {
    show(1280, 800);
    router().push(u"/ytdlp-settings"_s);
    router().go(u"/downloads"_s);
    EXPECT_EQ(item("rootNavigator")->property("depth").toInt(), 1);
    EXPECT_TRUE(isA(current("rootNavigator"), "MainScaffold"));
    EXPECT_TRUE(isA(current("shellNavigator"), "DownloadsLibraryPage"));
}

TEST_F(RouterView, OpenedPageShowsWithItsPropertiesAndClosesWithItsResult) {
    show(1280, 800);
    // The map's entries become properties of the page, which is opened by type name and not by a
    // path.
    router().openPage(u"RouteNotFoundPage"_s, {{u"location"_s, u"/somewhere"_s}});
    QQuickItem* opened = current("rootNavigator");
    ASSERT_TRUE(isA(opened, "RouteNotFoundPage"));
    EXPECT_EQ(opened->property("location").toString(), "/somewhere");
    QSignalSpy closed(&router(), &AppRouter::pageClosed);
    // The value given on closing travels with the signal: it arrives as the second argument of
    // pageClosed, hence at(1).
    router().closePage(7);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(1).toInt(), 7);
    EXPECT_TRUE(isA(current("rootNavigator"), "MainScaffold"));
}

// openShellPage() stacks inside the scaffold, so the shell's depth grows while the rail stays
// visible. push() stacks on the root navigator and covers both.
TEST_F(RouterView, SubPagesOpenInTheScaffoldUnderTheRootPagesAndKeepTheNavigationInView) {
    show(1280, 800);
    router().go(u"/settings"_s);
    QQuickItem* settings = current("shellNavigator");
    router().openShellPage(u"LanguageSelectionPage"_s, {{u"isFirstRun"_s, false}});
    QQuickItem* language = current("shellNavigator");
    ASSERT_TRUE(isA(language, "LanguageSelectionPage"));
    EXPECT_EQ(item("shellNavigator")->property("depth").toInt(), 2);
    EXPECT_TRUE(isA(current("rootNavigator"), "MainScaffold"));
    EXPECT_TRUE(item("scaffoldRail")->isVisible());

    // A root page covers it and goes first; the sub-page's own back button closes it.
    router().push(u"/ytdlp-settings"_s);
    EXPECT_TRUE(isA(current("rootNavigator"), "YtDlpSettingsPage"));
    // Two pages are open by now. pop() takes the root page first, and the sub-page underneath is
    // still the same object.
    router().pop();
    EXPECT_EQ(current("shellNavigator"), language);
    // The back button is reached as the title bar's first child item, so this step relies on the
    // order of the bar's children.
    click(itemsNamed(language, u"languageTitleBar"_s).value(0)->childItems().value(0));
    ASSERT_TRUE(test_support::waitUntil([&] { return !router().canPop(); }));
    EXPECT_EQ(item("shellNavigator")->property("depth").toInt(), 1);
    EXPECT_EQ(current("shellNavigator"), settings);

    // A destination of the rail closes the sub-page too.
    router().openShellPage(u"LanguageSelectionPage"_s);
    click(shown(u"railDestination1"_s));
    EXPECT_EQ(item("shellNavigator")->property("depth").toInt(), 1);
    EXPECT_FALSE(router().canPop());
    EXPECT_TRUE(isA(current("shellNavigator"), "DownloadsLibraryPage") ||
                isA(current("shellNavigator"), "RecentLinksPage"));
}

// A page named for C++ is a page the module makes, and QML reads the same names.
TEST_F(RouterView, EveryNamedPageIsAPageOfTheModule) {
    AppPageFactory factory;
    // The factory is a plain C++ object here, and the context ties it to the harness's engine,
    // which it needs to make components.
    QQmlEngine::setContextForObject(&factory, _harness.engine().rootContext());
    for (const QStringView type :
         {app_pages::home, app_pages::downloadsLibrary, app_pages::recentLinks, app_pages::settings,
          app_pages::ytDlpSettings, app_pages::routeNotFound, app_pages::formatSelection, app_pages::cookieManager,
          app_pages::logsViewer, app_pages::appearanceSettings, app_pages::languageSelection}) {
        EXPECT_NE(factory.component(type.toString()), nullptr) << type.toString();
    }

    // Reads the names through the QML singleton and compares them in this order, so the two lists
    // have to be kept in step.
    const std::unique_ptr<QObject> names = _harness.create(
        u"QtObject { property var names: [AppPages.routeNotFound, AppPages.cookieManager, AppPages.logsViewer, "
        "AppPages.appearanceSettings, AppPages.languageSelection] }"_s);
    ASSERT_NE(names, nullptr) << _harness.warnings().join(u'\n');
    EXPECT_EQ(names->property("names").toStringList(),
              (QStringList{app_pages::routeNotFound.toString(), app_pages::cookieManager.toString(),
                           app_pages::logsViewer.toString(), app_pages::appearanceSettings.toString(),
                           app_pages::languageSelection.toString()}));
}

// The not-found page takes the place of the whole scaffold. The location is displayed with its
// query, as it was asked for.
TEST_F(RouterView, UnknownLocationShowsPageNotFoundWithAWayHome) {
    show(900, 700);
    router().go(u"/nowhere?x=1"_s);
    QQuickItem* page = current("rootNavigator");
    ASSERT_TRUE(isA(page, "RouteNotFoundPage"));
    EXPECT_EQ(itemsNamed(page, u"notFoundLocation"_s).value(0)->property("text").toString(), "/nowhere?x=1");
    // Null, not just hidden: the scaffold has left the item tree, unlike under a pushed page,
    // where it stays and is merely covered.
    EXPECT_EQ(item("scaffoldRail"), nullptr);

    // A known path afterwards has to bring a scaffold back with the right page inside it.
    router().go(u"/history"_s);
    EXPECT_TRUE(isA(current("rootNavigator"), "MainScaffold"));
    EXPECT_TRUE(isA(current("shellNavigator"), "RecentLinksPage"));
}

// Reduced motion comes first, where the page is in its final place as soon as go() returns. Full
// motion then has to show a transition under way and, once it ends, the same resting values.
TEST_F(RouterView, PagesChangeAtOnceOnlyWhileAnimationsAreOff) {
    show(900, 700);
    router().go(u"/downloads"_s);
    QQuickItem* page = current("shellNavigator");
    EXPECT_FALSE(item("shellNavigator")->property("busy").toBool());
    EXPECT_EQ(page->opacity(), 1);
    EXPECT_EQ(page->x(), 0);

    setAppearance(AppMotionMode::full);
    router().go(u"/settings"_s);
    // Lets the transition begin before it is looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("shellNavigator")->property("busy").toBool());
    page = current("shellNavigator");
    // Caught on the way in: not yet opaque, and at or to the right of its place.
    EXPECT_LT(page->opacity(), 1);
    EXPECT_GE(page->x(), 0);
    ASSERT_TRUE(test_support::waitUntil([&] { return !item("shellNavigator")->property("busy").toBool(); }));
    // Exact resting values: a transition that ended a little short would leave the page faint,
    // shifted or scaled.
    EXPECT_EQ(page->opacity(), 1);
    EXPECT_EQ(page->x(), 0);
    EXPECT_EQ(page->scale(), 1);

    router().push(u"/ytdlp-settings"_s);
    // Push and pop are each waited out, so the second transition starts from a navigator at rest.
    EXPECT_TRUE(item("rootNavigator")->property("busy").toBool());
    ASSERT_TRUE(test_support::waitUntil([&] { return !item("rootNavigator")->property("busy").toBool(); }));
    router().pop();
    EXPECT_TRUE(item("rootNavigator")->property("busy").toBool());
    ASSERT_TRUE(test_support::waitUntil([&] { return !item("rootNavigator")->property("busy").toBool(); }));
}

// One notch is enough either way: down takes the bar from 64 to 50 high and to 236 wide, up
// restores it. With reduced motion the new size is there as soon as the event was sent.
TEST_F(RouterView, FloatingBarCollapsesOnScrollingDownAndExpandsOnScrollingUp) {
    show(400, 700);
    QQuickItem* bar = item("floatingBar");
    ASSERT_EQ(bar->height(), 64);
    wheel(QPoint(200, 300), -120);
    EXPECT_EQ(bar->height(), 50);
    EXPECT_EQ(bar->width(), 236);
    wheel(QPoint(200, 300), 120);
    EXPECT_EQ(bar->height(), 64);
    // The wheel over the bar itself is not the page's scrolling.
    settle();
    // The position comes from the bar's present size and place, so the wheel hits it although it
    // has just changed. A notch down on the page would have collapsed it.
    wheel(bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint(), -120);
    EXPECT_EQ(bar->height(), 64);

    // With animations on, the bar runs there.
    setAppearance(AppMotionMode::full);
    wheel(QPoint(200, 300), -120);
    // Still above 50 right after the event, which shows that the size is animated; the wait then
    // requires it to arrive at exactly 50.
    EXPECT_GT(bar->height(), 50);
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->height() == 50; }));
}

// A page with a scroll view: the scroll view gets every event it would get without the
// observer, and the observer reports the pointer's moves and the wheel's turns.
TEST_F(RouterView, ScrollActivityIsSeenWithoutBeingTaken) {
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(_harness
                                                                         .create(uR"(
Window {
    width: 300; height: 400; visible: true
    property real moved: 0
    property real wheeled: 0
    ScrollActivityObserver {
        anchors.fill: parent
        onPointerMoved: (dy) => moved += dy
        onWheelScrolled: (dy) => wheeled += dy
        Flickable {
            objectName: "list"
            anchors.fill: parent
            contentHeight: 2000
            boundsBehavior: Flickable.StopAtBounds
        }
    }
})"_s)
                                                                         .release()));
    ASSERT_NE(window, nullptr) << _harness.warnings().join(u'\n');
    ASSERT_TRUE(test_support::waitForExposed(window.get()));
    auto* list = window->findChild<QQuickItem*>(u"list"_s);

    QWheelEvent event(QPointF(150, 200), window->mapToGlobal(QPointF(150, 200)), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &event);
    // The event is sent down (-120) and reported as a positive distance, so `wheeled` grows in the
    // same direction as contentY.
    EXPECT_GT(window->property("wheeled").toDouble(), 0);
    // Waits for the list to start and then to stop. Were it still running from the wheel, `before`
    // would be no fixed point for the drag below.
    ASSERT_TRUE(test_support::waitUntil([&] { return list->property("contentY").toDouble() > 0; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return !list->property("moving").toBool(); }));

    const double before = list->property("contentY").toDouble();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(150, 300));
    // Fifteen moves of 10 px, from 290 to 150. The release at 150 adds no distance, so the
    // observer's sum is exactly -150.
    for (int y = 290; y >= 150; y -= 10) {
        QTest::mouseMove(window.get(), QPoint(150, y), 10);
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(150, 150), 10);
    EXPECT_EQ(window->property("moved").toDouble(), -150);
    // The list does not follow until the drag has passed a start distance, so it may trail the
    // pointer's 150 px; 50 is enough to show that it received the drag.
    EXPECT_GT(list->property("contentY").toDouble(), before + 50);
}

class AppUpdateSettings : public RouterView {
protected:
    // A stand-in settings page, without the real one, whose "App updates" section appears `delay`
    // ms after the router has gone to the settings.
    void showSettingsWithSection(int delay) {
        // The timer does not run until the router's path is "/settings", so `delay` counts from
        // the navigation and not from the window's creation. The section is found by the key
        // attached to it, which has to be the router's own.
        show(900, 700,
             uR"(
    Loader {
        id: settingsPage
        anchors.fill: parent
        active: false
        sourceComponent: Flickable {
            objectName: "settingsScroll"
            contentHeight: 3000
            Rectangle {
                objectName: "updatesSection"
                y: 1500; width: 100; height: 200
                ScrollAnchor.key: Providers.router.appUpdatesSettingsSectionKey
            }
        }
    }
    Timer {
        interval: %1
        running: Providers.router.path === "/settings"
        onTriggered: settingsPage.active = true
    }
)"_s.arg(delay),
             false);
    }

    double scrolled() const { return item("settingsScroll")->property("contentY").toDouble(); }
};

// The section's top comes to lie at 0.12 of the free height: 1500 - (700 - 200) * 0.12.
constexpr double sectionScrolledTo = 1440;

// Even with a delay of 0 the section comes through the event loop, after the path has changed.
// Motion is reduced, so the scroll position is final when the awaited call ends.
TEST_F(AppUpdateSettings, GoesToSettingsAndScrollsTheSectionNearTheTop) {
    showSettingsWithSection(0);
    test_support::await(router().openAppUpdateSettings());
    EXPECT_EQ(router().location(), "/settings");
    EXPECT_EQ(scrolled(), sectionScrolledTo);
}

TEST_F(AppUpdateSettings, LooksAgainForASectionThatComesLateAndAnimatesWhileAnimationsAreOn) {
    setAppearance(AppMotionMode::full);
    // 200 ms is long enough for a first look to find nothing and short enough for a later one to
    // succeed.
    showSettingsWithSection(200);
    test_support::await(router().openAppUpdateSettings());
    ASSERT_NE(item("settingsScroll"), nullptr);
    // The call ends once the scroll has started, not when it is done, so the position is still
    // short of its goal here and has to be waited for.
    EXPECT_LT(scrolled(), sectionScrolledTo);
    ASSERT_TRUE(test_support::waitUntil([&] { return scrolled() == sectionScrolledTo; }));
}

TEST_F(AppUpdateSettings, ASectionThatNeverComesLeavesTheSettingsAsTheyAre) {
    // 5000 ms is far longer than the search lasts, so the section does not appear while the call
    // is looking.
    showSettingsWithSection(5000);
    QElapsedTimer clock;
    clock.start();
    test_support::await(router().openAppUpdateSettings());
    // The lower bound proves that the call kept looking for at least 560 ms before it gave up. It
    // ends normally, with the settings still open.
    EXPECT_GE(clock.elapsed(), 560);
    EXPECT_EQ(router().location(), "/settings");
    EXPECT_EQ(item("settingsScroll"), nullptr);
}

TEST_F(AppUpdateSettings, ARevealStaysWithinTheScrollRange) {
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(_harness
                                                                         .create(uR"(
Window {
    width: 300; height: 400; visible: true
    Flickable {
        objectName: "list"
        anchors.fill: parent
        contentHeight: 1000
        Rectangle { objectName: "last"; y: 900; width: 100; height: 100 }
        Rectangle { objectName: "first"; y: 10; width: 100; height: 100 }
    }
})"_s)
                                                                         .release()));
    ASSERT_NE(window, nullptr) << _harness.warnings().join(u'\n');
    ASSERT_TRUE(test_support::waitForExposed(window.get()));
    auto* list = window->findChild<QQuickItem*>(u"list"_s);
    // The alignment alone would ask for 900 - (400 - 100) * 0.12 = 864, but the list ends at 1000
    // - 400 = 600. A duration of 0 scrolls at once.
    revealInScrollView(window->findChild<QQuickItem*>(u"last"_s), 0.12, std::chrono::milliseconds(0));
    EXPECT_EQ(list->property("contentY").toDouble(), 600);
    // The other end: 10 - 36 = -26 lies before the start of the content, so the list stops at 0.
    revealInScrollView(window->findChild<QQuickItem*>(u"first"_s), 0.12, std::chrono::milliseconds(0));
    EXPECT_EQ(list->property("contentY").toDouble(), 0);
}

// A section inside a scroll view inside another: each view brings it to the alignment, the outer
// one where the inner one takes it; a view that only scrolls sideways stays as it is.
TEST_F(AppUpdateSettings, ARevealScrollsEveryEnclosingScrollView) {
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(_harness
                                                                         .create(uR"(
Window {
    width: 300; height: 400; visible: true
    Flickable {
        objectName: "outer"
        anchors.fill: parent
        contentHeight: 2000
        Flickable {
            objectName: "sideways"
            y: 1000; width: 300; height: 300
            contentWidth: 900
            flickableDirection: Flickable.HorizontalFlick
            Flickable {
                objectName: "inner"
                width: 300; height: 300
                contentHeight: 1200
                Rectangle { objectName: "section"; y: 700; width: 100; height: 50 }
            }
        }
    }
})"_s)
                                                                         .release()));
    ASSERT_NE(window, nullptr) << _harness.warnings().join(u'\n');
    ASSERT_TRUE(test_support::waitForExposed(window.get()));
    auto* section = window->findChild<QQuickItem*>(u"section"_s);
    // A single call on the section has to move both vertical views, and the outer one has to
    // reckon with where the inner one has put it.
    revealInScrollView(section, 0.12, std::chrono::milliseconds(0));
    // Within the inner view: 700 - (300 - 50) * 0.12 = 670. The section then lies at 1000 + 30 in
    // the outer content: 1030 - (400 - 50) * 0.12 = 988.
    EXPECT_EQ(window->findChild<QQuickItem*>(u"inner"_s)->property("contentY").toDouble(), 670);
    EXPECT_EQ(window->findChild<QQuickItem*>(u"outer"_s)->property("contentY").toDouble(), 988);
    // Its content is wider than the view but no higher, so there is nothing to scroll vertically
    // even though the section lies inside it.
    EXPECT_EQ(window->findChild<QQuickItem*>(u"sideways"_s)->property("contentY").toDouble(), 0);
    // The outcome on screen: 1030 - 988 = 42, which is 0.12 of the outer view's free 350. The
    // tolerance allows for rounding in the mapping.
    EXPECT_NEAR(section->mapToScene(QPointF()).y(), (400 - 50) * 0.12, 0.001);
}

}  // namespace
