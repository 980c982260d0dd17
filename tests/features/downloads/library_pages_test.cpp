/*
 * Drives the downloads library and recent links pages with simulated clicks and key presses, then
 * reads back item texts, properties and the router's location. A test that needs rows stores them
 * before it calls show, so the page opens on them. Keys are sent to the window, not to a field, so
 * the search field must hold the focus before typing starts. List changes that follow typing are
 * polled with waitUntil instead of being expected at once.
 */
#include "screens_fixture.h"

#include "core/localization/localization_controller.h"
#include "core/navigation/app_router.h"
#include "features/downloads/downloads_library_view_model.h"
#include "state/downloads_notifier.h"
#include "state/recent_links_notifier.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;

namespace {

using LibraryPagesTest = ScreensFixture;

// Nothing is stored before the page opens, which is what brings up the invitation.
TEST_F(LibraryPagesTest, EmptyLibraryInvitesANewDownloadThatGoesHome) {
    show(u"DownloadsLibraryPage"_s);
    ASSERT_NE(text(u"Your downloads will appear here"_s), nullptr);
    click(text(u"New download"_s)->parentItem());
    EXPECT_EQ(_root->router()->location(), u"/home"_s);
}

// The page hands the library the run's holders and services by name, the download-folder
// service too, which QML only passes on.
TEST_F(LibraryPagesTest, PageHandsTheLibraryTheRunsSources) {
    show(u"DownloadsLibraryPage"_s);
    const auto* library = item(u"page"_s)->findChild<DownloadsLibraryViewModel*>();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->downloads(), _root->downloads());
    // Checked first because two null pointers would compare equal below and let the test pass with
    // no service at all.
    ASSERT_NE(_root->downloadFolders(), nullptr);
    // Read through the property system: a missing property, or one of another type, gives null and
    // fails the comparison.
    EXPECT_EQ(library->property("downloadFolders").value<DownloadPathService*>(), _root->downloadFolders());
}

TEST_F(LibraryPagesTest, LibraryListsGroupsAndSearches) {
    storeDownloads(20);
    show(u"DownloadsLibraryPage"_s);
    EXPECT_NE(text(u"Today"_s), nullptr);
    EXPECT_NE(text(u"20 results"_s), nullptr);
    QQuickItem* search = item(u"librarySearch"_s);
    ASSERT_NE(search, nullptr);
    // Without the focus, the keys sent to the window would not reach the field.
    search->forceActiveFocus();
    for (const char key : QByteArrayLiteral("jazz")) {
        QTest::keyClick(_window.get(), key);
    }
    ASSERT_TRUE(waitUntil([&] { return text(u"4 results"_s) != nullptr; }));
}

// A running card reads wholly in the interface's language, its phase too. In German, whose script
// is the English one, a phase left in English passes for a German word to the screen walk.
TEST_F(LibraryPagesTest, ARunningCardShowsItsPhaseInGerman) {
    LocalizationController::instance()->setOption(AppLocaleOption::german);
    storeDownloads(1);
    // The phase is stored in English, so German wording on the card can only come from how the
    // page displays it.
    const DownloadItem running = _root->downloads()->items().first().copyWith(
        {.status = DownloadStatus::downloading, .progress = 7, .currentPhase = u"Preparing"_s});
    await(_root->downloads()->updateDownload(running));
    show(u"DownloadsLibraryPage"_s);
    QQuickItem* line = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looks for the percentage because it reads the same in either language; a wrong
        // translation then fails the comparison below, which prints the whole line, and not this
        // wait.
        return (line = find([](QQuickItem* at) {
                    return at->inherits("QQuickText") && at->property("text").toString().contains(u"7%"_s);
                })) != nullptr;
    }));
    EXPECT_EQ(line->property("text").toString(), u"Download läuft · 7% · Vorbereitung"_s);
}

TEST_F(LibraryPagesTest, RecentLinkReopensOnHome) {
    storeRecentLinks(2);
    show(u"RecentLinksPage"_s);
    QQuickItem* title = text(u"A remembered video number 1"_s);
    ASSERT_NE(title, nullptr);
    click(title);
    // Only the start of the location is compared, so the value that identifies the link is left
    // open.
    EXPECT_TRUE(_root->router()->location().startsWith(u"/home?recent="_s))
        << _root->router()->location().toStdString();
}

// The search field keeps the keyboard while its results change (none, then all again), and a
// search without a hit says so instead of calling the list empty.
TEST_F(LibraryPagesTest, RecentLinksSearchKeepsTheKeyboardAndSaysWhenNothingMatches) {
    storeRecentLinks(3);
    show(u"RecentLinksPage"_s);
    QQuickItem* search = item(u"recentLinksSearch"_s);
    ASSERT_NE(search, nullptr);
    QQuickItem* list = item(u"recentLinksList"_s);
    click(search);
    ASSERT_TRUE(search->hasActiveFocus());
    for (const char key : QByteArrayLiteral("zz")) {
        QTest::keyClick(_window.get(), key);
    }
    ASSERT_TRUE(test_support::waitUntil([&] { return list->property("count").toInt() == 0; }));
    EXPECT_TRUE(search->hasActiveFocus()) << "no results";
    QQuickItem* empty = item(u"recentLinksEmptyText"_s);
    ASSERT_NE(empty, nullptr);
    // Compares the item's english property, not the text it displays.
    EXPECT_EQ(empty->property("english").toString(), u"No recent link matches this search."_s);

    // Two presses undo the two letters: "zz" becomes "z", then an empty search that shows the
    // three links again.
    QTest::keyClick(_window.get(), Qt::Key_Backspace);
    QTest::keyClick(_window.get(), Qt::Key_Backspace);
    ASSERT_TRUE(test_support::waitUntil([&] { return list->property("count").toInt() == 3; }));
    EXPECT_TRUE(search->hasActiveFocus()) << "every link again";
    QTest::keyClick(_window.get(), '3');
    EXPECT_EQ(search->property("text").toString(), u"3"_s) << "typing after clearing reaches the field";
    EXPECT_TRUE(test_support::waitUntil([&] { return list->property("count").toInt() == 1; }));

    await(_root->recentLinks()->clearAllRecentLinks());
    // The field still holds the "3" typed above. It has to be emptied as well, since a search
    // without a hit gives the other message.
    QTest::keyClick(_window.get(), Qt::Key_Backspace);
    ASSERT_TRUE(test_support::waitUntil([&] { return item(u"recentLinksEmptyText"_s) != nullptr; }));
    EXPECT_EQ(item(u"recentLinksEmptyText"_s)->property("english").toString(), u"No recent links yet."_s);
}

}  // namespace
