#include "screens_fixture.h"

#include "main/router/app_router.h"
#include "shared/providers/downloads_notifier.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_support::waitUntil;

namespace {

using LibraryPagesTest = ScreensFixture;

TEST_F(LibraryPagesTest, EmptyLibraryInvitesANewDownloadThatGoesHome) {
    show(u"HistoryPage"_s);
    ASSERT_NE(text(u"Your downloads will appear here"_s), nullptr);
    click(text(u"New download"_s)->parentItem());
    EXPECT_EQ(_root->router()->location(), u"/home"_s);
}

TEST_F(LibraryPagesTest, LibraryListsGroupsAndSearches) {
    storeDownloads(20);
    show(u"HistoryPage"_s);
    EXPECT_NE(text(u"Today"_s), nullptr);
    EXPECT_NE(text(u"20 results"_s), nullptr);
    QQuickItem* search = item(u"librarySearch"_s);
    ASSERT_NE(search, nullptr);
    search->forceActiveFocus();
    for (const char key : QByteArrayLiteral("jazz")) {
        QTest::keyClick(_window.get(), key);
    }
    ASSERT_TRUE(waitUntil([&] { return text(u"4 results"_s) != nullptr; }));
}

TEST_F(LibraryPagesTest, RecentLinkReopensOnHome) {
    storeRecentLinks(2);
    show(u"RecentLinksPage"_s);
    QQuickItem* title = text(u"A remembered video number 1"_s);
    ASSERT_NE(title, nullptr);
    click(title);
    EXPECT_TRUE(_root->router()->location().startsWith(u"/home?recent="_s)) << _root->router()->location().toStdString();
}

}  // namespace
