/*
 * Drives the notifier over a real database file, a thumbnail cache on disk and a local HTTP
 * server. Tests seed rows through the database or through the notifier, then compare three places:
 * the notifier's list, the table and the cache folder. Database calls are awaited, but a thumbnail
 * fetch started by an add can outlast that add, so the cache folder is polled until it holds the
 * expected number of files.
 */
#include "state/recent_links_notifier.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <QSignalSpy>
#include <QTimer>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

namespace {

using test_support::await;
using test_support::HttpResponse;
using test_support::waitUntil;
using Status = RecentLinksNotifier::Status;

// Must name the file DatabaseService itself opens, since tests use it for a second connection that
// locks or edits the same tables.
std::string database_path(const TempAppData& folders) {
    return (folders.appData() + QStringLiteral("/KovraDownloader/kovra_downloader.db")).toStdString();
}

class RecentLinksNotifierTest : public ::testing::Test {
protected:
    // Each link points at this one image. The escape ends at P, which is no hex digit, so the
    // literal is four bytes long and the body 68 in total: the start of a PNG signature and
    // filler, not a full picture.
    RecentLinksNotifierTest() {
        HttpResponse image;
        image.body = QByteArray("\x89PNG", 4) + QByteArray(64, 'x');
        image.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "image/png"));
        server.serve("/thumb.jpg", image);
    }
    // Closes the connection while the fixture's members still exist, before the temporary folder
    // goes.
    void TearDown() override { await(database.close()); }

    // Called while the members are being initialised. The lambda reads folders through this, so
    // folders has to be declared before thumbnails.
    ThumbnailCacheService::Options cacheOptions() {
        ThumbnailCacheService::Options o;
        o.cacheDirectoryProvider = [this] { return folders.path(QStringLiteral("cache")); };
        return o;
    }
    // A larger n means a newer link: link(2) is created one millisecond after link(1). The id
    // stays unset for the database to assign, and the page address differs per n while the
    // thumbnail address is the same.
    RecentLink link(int n) const {
        return RecentLink({.id = std::nullopt,
                           .url = QStringLiteral("https://site.test/watch?v=%1").arg(n),
                           .title = QStringLiteral("Clip %1").arg(n),
                           .thumbnail = server.url(QStringLiteral("/thumb.jpg")).toString(),
                           .formatsJson = QStringLiteral("[]"),
                           .videoInfoJson = QStringLiteral("{}"),
                           .createdAt = QDateTime::fromMSecsSinceEpoch(1'000'000 + n)});
    }
    // Gives an empty list as well when the folder has not been created yet, so a test can poll it
    // from the start.
    QStringList cachedThumbnails() const {
        return QDir(folders.path(QStringLiteral("cache/Tavrane/thumbnail_cache"))).entryList(QDir::Files);
    }
    static QStringList titles(const RecentLinksNotifier& notifier) {
        QStringList result;
        for (const RecentLink& l : notifier.links()) {
            result << l.title();
        }
        return result;
    }
    // loadRecentLinks() returns before the rows are there, hence the wait for the data state. A
    // timeout is recorded as a failure but the notifier is still returned.
    std::unique_ptr<RecentLinksNotifier> loadedNotifier() {
        auto notifier = std::make_unique<RecentLinksNotifier>(database, thumbnails);
        notifier->loadRecentLinks();
        EXPECT_TRUE(waitUntil([&] { return notifier->status() == Status::data; }));
        return notifier;
    }

    // Members are destroyed in reverse order, so the folder outlives the cache and the database
    // that keep files in it.
    TempAppData folders;
    test_support::TestHttpServer server;
    DatabaseService database;
    ThumbnailCacheService thumbnails{cacheOptions()};
};

TEST_F(RecentLinksNotifierTest, AddingStoresCachesAndShowsTheLinkFirst) {
    auto notifier = loadedNotifier();
    EXPECT_TRUE(notifier->links().isEmpty());

    const RecentLink first = await(notifier->addRecentLink(link(1)));
    EXPECT_TRUE(first.id().has_value());
    await(notifier->addRecentLink(link(2)));
    EXPECT_EQ(titles(*notifier), (QStringList{"Clip 2", "Clip 1"}));
    // Both links name the same image, yet two files are expected: a cached file belongs to the
    // link's page address, not to the address of the picture.
    EXPECT_TRUE(waitUntil([&] { return cachedThumbnails().size() == 2; }));

    // The same link again: one row, a new id, first in the list.
    const RecentLink again =
        await(notifier->addRecentLink(RecentLink({.url = link(1).url(),
                                                  .title = QStringLiteral("Clip 1 again"),
                                                  .formatsJson = QStringLiteral("[]"),
                                                  .videoInfoJson = QStringLiteral("{}"),
                                                  .createdAt = QDateTime::fromMSecsSinceEpoch(2'000'000)})));
    EXPECT_GT(*again.id(), *first.id());
    EXPECT_EQ(titles(*notifier), (QStringList{"Clip 1 again", "Clip 2"}));
    EXPECT_EQ(notifier->linksForView().first().toMap().value(QStringLiteral("title")), QStringLiteral("Clip 1 again"));
}

TEST_F(RecentLinksNotifierTest, ShowsTheFiftyNewestAndKeepsOlderRows) {
    // Clips 0 to 49 fill the list exactly. Adding Clip 50 then pushes Clip 0 out of the list, so
    // Clip 1 becomes the last one shown while the table grows to 51 rows.
    for (int n = 0; n < 50; ++n) {
        await(database.insertRecentLink(link(n)));
    }
    auto notifier = loadedNotifier();
    await(notifier->addRecentLink(link(50)));
    EXPECT_EQ(notifier->links().size(), 50);
    EXPECT_EQ(notifier->links().first().title(), QStringLiteral("Clip 50"));
    EXPECT_EQ(notifier->links().last().title(), QStringLiteral("Clip 1"));
    // The limit of 100 lies above the 51 rows, so the query itself does not cut the count.
    EXPECT_EQ(await(database.getAllRecentLinks(100)).size(), 51);
    EXPECT_TRUE(waitUntil([&] { return cachedThumbnails().size() == 1; }));  // the fetch has ended
}

TEST_F(RecentLinksNotifierTest, DeletingDropsTheLinkAndItsThumbnailWithoutReloading) {
    const qint64 kept = await(database.insertRecentLink(link(1)));
    const qint64 gone = await(database.insertRecentLink(link(2)));
    auto notifier = loadedNotifier();
    await(thumbnails.cache(link(2).url(), ThumbnailCacheScope::recent, link(2).thumbnail()));
    // A row the list does not show: deleted, but its thumbnail is not touched.
    const qint64 hidden = await(database.insertRecentLink(link(3)));
    await(thumbnails.cache(link(3).url(), ThumbnailCacheScope::recent, link(3).thumbnail()));
    ASSERT_EQ(cachedThumbnails().size(), 2);

    QSignalSpy changes(notifier.get(), &RecentLinksNotifier::stateChanged);
    await(notifier->deleteRecentLink(gone));
    // Counted before the hidden row is deleted, so the single signal belongs to the removal of the
    // shown link.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(titles(*notifier), QStringList{"Clip 1"});
    await(notifier->deleteRecentLink(hidden));
    EXPECT_EQ(titles(*notifier), QStringList{"Clip 1"});
    EXPECT_EQ(await(database.getAllRecentLinks()).size(), 1);
    EXPECT_EQ(await(database.getAllRecentLinks()).first().id(), kept);
    EXPECT_TRUE(waitUntil([&] { return cachedThumbnails().size() == 1; }));
}

TEST_F(RecentLinksNotifierTest, DeletingBeforeTheListIsLoadedLeavesAnEmptyList) {
    const qint64 id = await(database.insertRecentLink(link(1)));
    await(database.insertRecentLink(link(2)));
    // Another connection holds the file for a moment, so the first load is still waiting. The
    // file keeps a write-ahead log, where only a connection in exclusive locking mode keeps
    // readers out, and it lets go only when it closes. It can only take the file while the
    // service's own connection is closed.
    await(database.close());
    auto holder = std::make_unique<SQLite::Database>(database_path(folders), SQLite::OPEN_READWRITE);
    holder->exec("PRAGMA locking_mode = EXCLUSIVE");
    holder->exec("BEGIN EXCLUSIVE");
    RecentLinksNotifier notifier(database, thumbnails);
    notifier.loadRecentLinks();
    ASSERT_EQ(notifier.status(), Status::loading);
    // The timer fires while the await below runs the event loop. Destroying the holder closes its
    // connection, which ends the open transaction and lets the waiting database calls go on.
    QTimer::singleShot(100, [&] { holder.reset(); });
    await(notifier.deleteRecentLink(id));
    EXPECT_EQ(notifier.status(), Status::data);
    // Link 2 is still in the table, yet the list is empty: the delete ended the loading state
    // without taking over any rows.
    EXPECT_TRUE(notifier.links().isEmpty());
    EXPECT_EQ(await(database.getAllRecentLinks()).size(), 1);
}

TEST_F(RecentLinksNotifierTest, ClearingEmptiesTableThumbnailsAndList) {
    auto notifier = loadedNotifier();
    await(notifier->addRecentLink(link(1)));
    await(notifier->addRecentLink(link(2)));
    // Both fetches must have ended before the clear; one that finished later could put a file back
    // into the emptied folder.
    ASSERT_TRUE(waitUntil([&] { return cachedThumbnails().size() == 2; }));
    await(notifier->clearAllRecentLinks());
    EXPECT_EQ(notifier->status(), Status::data);
    EXPECT_TRUE(notifier->links().isEmpty());
    EXPECT_TRUE(await(database.getAllRecentLinks()).isEmpty());
    EXPECT_TRUE(cachedThumbnails().isEmpty());
}

TEST_F(RecentLinksNotifierTest, FailuresBecomeTheErrorStateOrPassOn) {
    await(database.insertRecentLink(link(1)));
    // Text in a column read as a time makes the row unreadable for the load. The connection is a
    // temporary, so it is closed again at the end of this statement.
    SQLite::Database(database_path(folders), SQLite::OPEN_READWRITE).exec("UPDATE recent_links SET createdAt = 'soon'");
    auto notifier = std::make_unique<RecentLinksNotifier>(database, thumbnails);
    notifier->loadRecentLinks();
    ASSERT_TRUE(waitUntil([&] { return notifier->status() == Status::error; }));
    EXPECT_FALSE(notifier->errorMessage().isEmpty());
    EXPECT_TRUE(notifier->links().isEmpty());

    // Without a data folder nothing can be written; the state stays as it was.
    await(database.close());
    // The variables cover the places where the platforms look for a data folder. The database was
    // closed first, so the next call has to open it again and meets the missing folder.
    for (const char* name : {"APPDATA", "XDG_DATA_HOME", "HOME"}) {
        qunsetenv(name);
    }
    // Created after the error state was reached, so it counts just what the three failing calls
    // signal.
    QSignalSpy changes(notifier.get(), &RecentLinksNotifier::stateChanged);
    EXPECT_THROW(await(notifier->addRecentLink(link(2))), std::exception);
    EXPECT_THROW(await(notifier->deleteRecentLink(1)), std::exception);
    EXPECT_THROW(await(notifier->clearAllRecentLinks()), std::exception);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(notifier->status(), Status::error);
}

}  // namespace
