// The router's state: the location with its query, the pages pushed above it, and which page
// type shows a location.

#include "core/navigation/app_router.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The query stays part of location() but not of path(), and queryParameters() hands its values out
// as strings: "/home?recent=12" gives the path "/home" and recent "12". The shell shows with or
// without a query.
TEST(AppRouter, StartsAtHomeAndKeepsTheQueryOfALocation) {
    AppRouter router;
    EXPECT_EQ(router.location(), "/home");
    EXPECT_TRUE(router.showsShell());

    router.go(QStringLiteral("/home?recent=12"));
    EXPECT_EQ(router.location(), "/home?recent=12");
    EXPECT_EQ(router.path(), "/home");
    EXPECT_EQ(router.queryParameters().value(QStringLiteral("recent")).toString(), "12");
    EXPECT_TRUE(router.showsShell());
}

// The query is cut off before the lookup, so "/home?recent=3" is still HomePage. What remains must
// match letter for letter: another case, a trailing slash, a missing leading slash or an empty
// string all end at RouteNotFoundPage.
TEST(AppRouter, PageTypesByExactPath) {
    AppRouter router;
    const struct {
        const char* location;
        const char* page;
    } cases[] = {
        {"/home", "HomePage"},
        {"/home?recent=3", "HomePage"},
        {"/downloads", "DownloadsLibraryPage"},
        {"/history", "RecentLinksPage"},
        {"/settings", "SettingsPage"},
        {"/ytdlp-settings", "YtDlpSettingsPage"},
        {"/Home", "RouteNotFoundPage"},
        {"/home/", "RouteNotFoundPage"},
        {"home", "RouteNotFoundPage"},
        {"", "RouteNotFoundPage"},
        {"/nowhere?x=1", "RouteNotFoundPage"},
    };
    // pageTypeOf takes the location as an argument, so the cases need no go().
    for (const auto& c : cases) {
        EXPECT_EQ(router.pageTypeOf(QString::fromUtf8(c.location)), QString::fromUtf8(c.page)) << c.location;
    }
}

// Having a page type is not enough for the shell: "/ytdlp-settings" is a known page and still
// shows without it, just as an unknown path does.
TEST(AppRouter, OnlyTheFourScaffoldPathsShowTheShell) {
    AppRouter router;
    for (const char* location : {"/ytdlp-settings", "/nowhere"}) {
        router.go(QString::fromUtf8(location));
        EXPECT_FALSE(router.showsShell()) << location;
    }
    router.go(QStringLiteral("/settings"));
    EXPECT_TRUE(router.showsShell());
}

// A new router is already at "/home" with nothing pushed, so this go() changes neither the
// location nor the stack. With pages open, going to the same location does close them.
TEST(AppRouter, GoingToWhereItIsTellsNobody) {
    AppRouter router;
    QSignalSpy moves(&router, &AppRouter::locationChanged);
    QSignalSpy pushes(&router, &AppRouter::pushedLocationsChanged);
    router.go(QStringLiteral("/home"));
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(pushes.count(), 0);
}

TEST(AppRouter, PushedPagesPopAndAreClosedByGo) {
    AppRouter router;
    router.go(QStringLiteral("/settings"));
    EXPECT_FALSE(router.canPop());
    // With nothing pushed, pop() reports false and leaves the location alone.
    EXPECT_FALSE(router.pop());

    router.push(QStringLiteral("/ytdlp-settings"));
    EXPECT_TRUE(router.canPop());
    EXPECT_EQ(router.pushedLocations(), QStringList{"/ytdlp-settings"});
    // The page underneath stays where it was.
    EXPECT_EQ(router.location(), "/settings");
    EXPECT_TRUE(router.pop());
    EXPECT_FALSE(router.canPop());
    EXPECT_EQ(router.location(), "/settings");

    router.push(QStringLiteral("/ytdlp-settings"));
    router.push(QStringLiteral("/elsewhere"));
    // The spy starts after both pushes, so the single signal it counts is the one from go(): the
    // stack is emptied in one change, not page by page.
    QSignalSpy pushes(&router, &AppRouter::pushedLocationsChanged);
    router.go(QStringLiteral("/downloads"));
    EXPECT_EQ(pushes.count(), 1);
    EXPECT_TRUE(router.pushedLocations().isEmpty());
    EXPECT_EQ(router.location(), "/downloads");
}

TEST(AppRouter, OpenedPagesGiveTheirResultOnceClosed) {
    AppRouter router;
    router.go(QStringLiteral("/home"));
    auto chosen = router.showPage(QStringLiteral("FormatSelectionPage"), {{"title", "Clip"}});
    // showPage() puts a generated key among the pushed locations, and that key is what finds the
    // page's type and properties. value(0) gives an empty string if nothing was pushed, so a
    // failure shows in the checks below instead of as an index out of range.
    const QString key = router.pushedLocations().value(0);
    EXPECT_EQ(router.pageTypeOf(key), "FormatSelectionPage");
    EXPECT_EQ(router.pagePropertiesOf(key).value("title"), "Clip");
    EXPECT_EQ(router.location(), "/home");
    // The argument becomes the result of the topmost page. It is kept until the caller awaits it,
    // so closing before awaiting loses nothing.
    EXPECT_TRUE(router.closePage(QVariantMap{{"jobs", 2}}));
    EXPECT_EQ(test_support::await(std::move(chosen)).toMap().value("jobs"), 2);
    EXPECT_FALSE(router.canPop());
    // A closed page's type and properties are gone with it.
    EXPECT_EQ(router.pageTypeOf(key), "RouteNotFoundPage");

    auto backed = router.showPage(QStringLiteral("AccountsPage"));
    EXPECT_TRUE(router.pop());
    // Backing out gives an invalid QVariant, which is how a caller tells it from a page closed
    // with a result.
    EXPECT_FALSE(test_support::await(std::move(backed)).isValid());
}

TEST(AppRouter, GoClosesEveryOpenedPageWithoutAResult) {
    AppRouter router;
    auto lower = router.showPage(QStringLiteral("SettingsSubPage"));
    // A plain location between two opened pages: go() removes it too, but pageClosed counts only
    // the two opened ones.
    router.push(QStringLiteral("/ytdlp-settings"));
    auto upper = router.showPage(QStringLiteral("SettingsSubPage"));
    QSignalSpy closed(&router, &AppRouter::pageClosed);
    router.go(QStringLiteral("/downloads"));
    EXPECT_FALSE(test_support::await(std::move(lower)).isValid());
    EXPECT_FALSE(test_support::await(std::move(upper)).isValid());
    // The topmost goes first, as the pages do.
    ASSERT_EQ(closed.count(), 2);
    // The first signal argument is the page's key. The upper page is number 2 because the plain
    // push before it took no number.
    EXPECT_EQ(closed.at(0).at(0).toString(), "#page-2");
    EXPECT_FALSE(router.canPop());
}

// Shell pages have a stack of their own beside the pushed locations. canPop() covers both, and
// pop() and closePage() turn to the shell's stack once the root one is empty.
TEST(AppRouter, ShellPagesStayUnderRootPagesAndCloseLikeThem) {
    AppRouter router;
    router.go(QStringLiteral("/settings"));
    QSignalSpy canPop(&router, &AppRouter::canPopChanged);
    auto folder = router.openShellPage(QStringLiteral("DownloadPathSettings"), {{"mode", 1}});
    EXPECT_TRUE(router.pushedLocations().isEmpty());
    ASSERT_EQ(router.shellPushedLocations().size(), 1);
    const QString key = router.shellPushedLocations().constFirst();
    // Unlike showPage(), openShellPage() returns the key itself, so the result is read from
    // pageClosed, as its second argument.
    EXPECT_EQ(key, folder);
    EXPECT_EQ(router.pageTypeOf(key), "DownloadPathSettings");
    EXPECT_EQ(router.pagePropertiesOf(key).value("mode"), 1);
    EXPECT_TRUE(router.canPop());
    EXPECT_EQ(canPop.count(), 1);

    // A page of the root navigator covers the sub-page and closes first.
    router.push(QStringLiteral("/ytdlp-settings"));
    EXPECT_TRUE(router.pop());
    EXPECT_TRUE(router.pushedLocations().isEmpty());
    EXPECT_EQ(router.shellPushedLocations(), QStringList{key});
    QSignalSpy closed(&router, &AppRouter::pageClosed);
    EXPECT_TRUE(router.closePage(5));
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(1).toInt(), 5);
    EXPECT_FALSE(router.canPop());
    EXPECT_EQ(router.location(), "/settings");

    // Going anywhere, the settings themselves included, closes sub-pages of both navigators.
    router.openShellPage(QStringLiteral("LogsViewerPage"));
    router.openPage(QStringLiteral("FormatSelectionPage"));
    QSignalSpy shellChanges(&router, &AppRouter::shellPushedLocationsChanged);
    // The router is already at "/settings", yet go() still closes one page on each navigator.
    router.go(QStringLiteral("/settings"));
    EXPECT_EQ(shellChanges.count(), 1);
    EXPECT_FALSE(router.canPop());
    // This spy has counted since before closePage(5): one page then, and two more by go().
    EXPECT_EQ(closed.count(), 3);

    // Outside the scaffold there is no scaffold navigator: the page goes on the root navigator.
    router.go(QStringLiteral("/ytdlp-settings"));
    router.openShellPage(QStringLiteral("CookieManagerPage"));
    EXPECT_EQ(router.pushedLocations().size(), 1);
    EXPECT_TRUE(router.shellPushedLocations().isEmpty());
}

// Pushing a scaffold path neither stacks a page nor moves the location; such paths are reached by
// go().
TEST(AppRouter, ScaffoldPagesAreNotPushed) {
    AppRouter router;
    router.push(QStringLiteral("/downloads"));
    EXPECT_FALSE(router.canPop());
    EXPECT_EQ(router.location(), "/home");
}

}  // namespace
