/*
 * Checks how a thumbnail is fetched over HTTP, kept on disk and found again, with a real local
 * server and a throwaway user folder for each test. Tests put a canned response on the server, ask
 * the service for its link, then judge by three things: the path or empty answer, the files left
 * in the cache folder, and the server's request count. Where several failures give the same empty
 * answer, the log text tells a refused response from a time-out. Paths to local files take another
 * route, which makes no request and answers with the path itself.
 */
#include "services/cache/thumbnail_cache_service.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/test_http_server.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using test_support::await;
using test_support::HttpResponse;
using test_support::TestHttpServer;
using namespace std::chrono_literals;

// The length 8 is the PNG signature's; with 300 filler bytes the body has 308, the number the 404
// case below expects in the log. Nothing after the signature is a real picture, so these tests
// hold only while the service does not decode what it stores.
const QByteArray kImage = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'x');

// The defaults make a response the service accepts, so a test changes just the part it is about.
// An empty type leaves the Content-Type header out altogether, rather than sending it blank;
// passing {} as the body gives an empty body, not the default one.
HttpResponse image(QByteArray body = kImage, QByteArray type = "image/png", int status = 200) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    if (!type.isEmpty()) {
        response.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", type));
    }
    return response;
}

class ThumbnailCacheTest : public ::testing::Test {
protected:
    // The provider looks the folder up through `this` at the time it is called, so a service made
    // from these options must not outlive the fixture. The service puts two folder levels of its
    // own below the path given here, as folder() spells out.
    ThumbnailCacheService::Options options(std::chrono::milliseconds timeout = test_support::patient(5s)) {
        ThumbnailCacheService::Options o;
        o.cacheDirectoryProvider = [this] { return folders.path(QStringLiteral("cache")); };
        o.fetchTimeout = timeout;
        return o;
    }

    QString link(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }
    QString folder() const { return folders.path(QStringLiteral("cache/Tavrane/thumbnail_cache")); }
    QStringList cachedFiles() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    // Works the name out independently of the service: the scope, a dash, then 64 hex digits of
    // SHA-256 over key, NUL and link. The NUL keeps pairs apart that would otherwise join to the
    // same text, such as "ab" with "c" and "a" with "bc". Changing this scheme in the service
    // would orphan files that users already have cached.
    QString expectedFile(const char* scope, const QString& sourceKey, const QString& thumbnail) const {
        const QByteArray digest =
            QCryptographicHash::hash((sourceKey + QChar(u'\0') + thumbnail).toUtf8(), QCryptographicHash::Sha256);
        return folder() + QLatin1Char('/') + QLatin1String(scope) + QLatin1Char('-') +
               QString::fromLatin1(digest.toHex()) + QStringLiteral(".image");
    }
    // Flushes first, so that a message logged just before the call is in the text that the caller
    // searches.
    QString log() {
        AppLogger::flush();
        return await(AppLogger::getLogContent());
    }

    void SetUp() override {
        AppLogger::setCurrentLevel(LogLevel::trace);
        await(AppLogger::initialize());
    }
    void TearDown() override { AppLogger::close(); }

    test_support::KeptLogLevel logLevel;
    TempAppData folders;
    TestHttpServer server;
    // Declared last on purpose: members are built in order and destroyed in reverse, so the
    // folders and the server exist before the service and are still there while it shuts down.
    ThumbnailCacheService cache{options()};
};

// The first call passes the link with blanks around it, the later ones without. All must lead to
// one file named after the trimmed link, or the same picture would be fetched and stored twice.
TEST_F(ThumbnailCacheTest, FetchesOnceAndStoresUnderItsName) {
    server.serve("/a.png", image());
    const QString thumbnail = link("/a.png");
    const auto stored = await(cache.cache(QStringLiteral("https://site.test/v"), ThumbnailCacheScope::recent,
                                          QStringLiteral("  ") + thumbnail + QStringLiteral(" ")));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, expectedFile("recent", QStringLiteral("https://site.test/v"), thumbnail));
    EXPECT_EQ(test_support::readFile(*stored), kImage);
    EXPECT_EQ(cachedFiles().size(), 1);  // no ".part" left behind

    EXPECT_EQ(await(cache.cache(QStringLiteral("https://site.test/v"), ThumbnailCacheScope::recent, thumbnail)),
              stored);
    EXPECT_EQ(await(cache.existing(QStringLiteral("https://site.test/v"), ThumbnailCacheScope::recent, thumbnail)),
              stored);
    // Two calls of cache() and one of existing() have been answered by now; a count of 1 shows
    // that the later two were served from disk.
    EXPECT_EQ(server.requestCount("/a.png"), 1);
    const auto request = server.requests().first();
    EXPECT_TRUE(request.header("User-Agent").startsWith("Tavrane/1.1 (+http"))
        << request.header("User-Agent").toStdString();
    EXPECT_TRUE(request.header("User-Agent").endsWith(")"));
    EXPECT_EQ(request.header("Accept"), "image/avif,image/webp,image/png,image/jpeg,image/*;q=0.8");

    // The same image for another item, or in the other scope, is a file of its own.
    const auto other = await(cache.cache(QStringLiteral("7"), ThumbnailCacheScope::download, thumbnail));
    EXPECT_EQ(*other, expectedFile("download", QStringLiteral("7"), thumbnail));
    EXPECT_EQ(cachedFiles().size(), 2);
    EXPECT_TRUE(log().contains(QStringLiteral("Cached thumbnail for download: 7")));
}

TEST_F(ThumbnailCacheTest, ConcurrentCallersShareOneFetch) {
    HttpResponse slow = image();
    slow.delayBeforeHeadMs = 200;
    server.serve("/slow.png", slow);
    const QString thumbnail = link("/slow.png");
    // All three calls are made before the first is awaited, while the server holds its answer back
    // for 200 ms. Awaiting them one by one would prove nothing, since the later calls would simply
    // find the stored file.
    auto first = cache.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, thumbnail);
    auto second = cache.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, thumbnail);
    auto third = cache.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, thumbnail);
    const auto a = await(std::move(first));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(await(std::move(second)), a);
    EXPECT_EQ(await(std::move(third)), a);
    EXPECT_EQ(server.requestCount("/slow.png"), 1);
}

// Every fetch goes through one client: a client per image would start and join a network
// thread for each.
TEST_F(ThumbnailCacheTest, FetchesShareOneClient) {
    server.serve("/a.png", image());
    // Declared before the service, because the factory keeps a reference to it and may be called
    // as long as the service lives.
    int clientsMade = 0;
    ThumbnailCacheService::Options counted = options();
    counted.clientFactory = [&clientsMade] {
        ++clientsMade;
        return std::make_unique<QNetworkAccessManager>();
    };
    ThumbnailCacheService service(counted);
    EXPECT_TRUE(await(service.cache(QStringLiteral("1"), ThumbnailCacheScope::download, link("/a.png"))));
    EXPECT_TRUE(await(service.cache(QStringLiteral("2"), ThumbnailCacheScope::download, link("/a.png"))));
    EXPECT_EQ(clientsMade, 1);
}

TEST_F(ThumbnailCacheTest, EmptyCacheFileCountsAsMissing) {
    server.serve("/a.png", image());
    const QString thumbnail = link("/a.png");
    // Puts a file of zero bytes exactly where the service will look. It must be reported as
    // missing and then replaced by a real fetch, otherwise one broken write would leave the item
    // without a picture for good.
    test_support::writeFile(expectedFile("recent", QStringLiteral("k"), thumbnail), {});
    EXPECT_FALSE(await(cache.existing(QStringLiteral("k"), ThumbnailCacheScope::recent, thumbnail)).has_value());
    const auto stored = await(cache.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, thumbnail));
    EXPECT_EQ(test_support::readFile(*stored), kImage);
    EXPECT_EQ(server.requestCount("/a.png"), 1);
}

TEST_F(ThumbnailCacheTest, UnfitResponsesAreRefused) {
    struct Case {
        const char* path;
        HttpResponse response;
        const char* logged;
    };
    // Each case breaks one condition: a good image with status 404, a page instead of an image, no
    // bytes at all, and one byte more than the limit. The last leaves its byte count out of the
    // expected text, as the transfer may be stopped before the whole body is read.
    const std::vector<Case> cases{
        {"/missing.png", image(kImage, "image/png", 404), "Thumbnail cache rejected response (404, 308 bytes)"},
        {"/page.png", image("<html></html>", "text/html; charset=utf-8"),
         "Thumbnail cache rejected response (200, 13 bytes)"},
        {"/empty.png", image({}), "Thumbnail cache rejected response (200, 0 bytes)"},
        {"/large.png", image(QByteArray(ThumbnailCacheService::maxImageBytes + 1, 'x')),
         "Thumbnail cache rejected response (200, "},
    };
    for (const Case& c : cases) {
        server.serve(c.path, c.response);
        EXPECT_FALSE(await(cache.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, link(c.path))).has_value())
            << c.path;
        EXPECT_TRUE(log().contains(QLatin1String(c.logged))) << c.logged;
    }
    EXPECT_TRUE(cachedFiles().isEmpty());

    // A missing type is let through, unlike a wrong one.
    server.serve("/untyped", image(kImage, {}));
    const auto stored = await(cache.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, link("/untyped")));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(test_support::readFile(*stored), kImage);
}

TEST_F(ThumbnailCacheTest, OversizedBodyIsCutOffWhileItStreams) {
    // Neither response ever ends: only a fetch that stops at the limit answers before the time
    // limit, with the refusal rather than the time-out.
    HttpResponse endless = image(QByteArray(ThumbnailCacheService::maxImageBytes + 4 * 65536, 'x'));
    // Without a declared length, only counting the bytes as they arrive can stop this one; the
    // body runs 4 * 65536 = 262144 bytes past the limit.
    endless.omitContentLength = true;
    endless.hangAfterBody = true;
    server.serve("/endless", endless);
    // The opposite case: just 1000 bytes come, but the header announces 104857600, so the refusal
    // has to rest on the announced length.
    HttpResponse declared = image(QByteArray(1000, 'x'));
    declared.headers.append(std::pair<QByteArray, QByteArray>("Content-Length", "104857600"));
    declared.hangAfterBody = true;
    server.serve("/declared", declared);

    // The service's limit of 60 s is longer than the 30 s given to await below, so a time-out
    // cannot pass for the refusal.
    ThumbnailCacheService patient(options(60s));
    for (const char* path : {"/endless", "/declared"}) {
        EXPECT_FALSE(
            await(patient.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, link(path)), 30s).has_value());
    }
    const QString text = log();
    EXPECT_EQ(text.count(QStringLiteral("Thumbnail cache rejected response (200, ")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("not currently cacheable")));
    EXPECT_TRUE(cachedFiles().isEmpty());
}

TEST_F(ThumbnailCacheTest, SlowResponseGivesNone) {
    HttpResponse slow = image();
    slow.delayBeforeHeadMs = 600'000;  // silent for as long as the test runs
    server.serve("/slow.png", slow);
    ThumbnailCacheService hurried(options(300ms));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(await(hurried.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, link("/slow.png"))).has_value());
    // Ended by its own short limit, not by a longer one further down.
    EXPECT_LT(clock.elapsed(), test_support::patient(4s).count());
    EXPECT_TRUE(log().contains(QStringLiteral("Thumbnail is not currently cacheable")));
    EXPECT_TRUE(cachedFiles().isEmpty());
}

TEST_F(ThumbnailCacheTest, DeletingOrClearingDuringAFetchDiscardsItsResult) {
    HttpResponse slow = image();
    slow.delayBeforeHeadMs = 300;
    server.serve("/slow.png", slow);
    const QString thumbnail = link("/slow.png");

    // The fetch is left running: the server waits 300 ms, which gives the removal time to come in
    // between. Its late result must not bring the deleted file back.
    auto fetch = cache.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, thumbnail);
    await(cache.remove(QStringLiteral("k"), ThumbnailCacheScope::recent, thumbnail));
    EXPECT_FALSE(await(std::move(fetch)).has_value());
    EXPECT_TRUE(cachedFiles().isEmpty());

    // The same race with a whole scope cleared instead of one item.
    auto again = cache.cache(QStringLiteral("k"), ThumbnailCacheScope::download, thumbnail);
    await(cache.clearScope(ThumbnailCacheScope::download));
    EXPECT_FALSE(await(std::move(again)).has_value());
    EXPECT_TRUE(cachedFiles().isEmpty());

    // A later request for the deleted item fetches afresh.
    EXPECT_TRUE(await(cache.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, thumbnail)).has_value());
}

TEST_F(ThumbnailCacheTest, ClearingAScopeLeavesTheOtherScope) {
    server.serve("/a.png", image());
    server.serve("/b.png", image());
    await(cache.cache(QStringLiteral("1"), ThumbnailCacheScope::recent, link("/a.png")));
    await(cache.cache(QStringLiteral("2"), ThumbnailCacheScope::recent, link("/b.png")));
    const auto download = await(cache.cache(QStringLiteral("3"), ThumbnailCacheScope::download, link("/a.png")));
    // A leftover of an interrupted write, whose name has the scope's prefix but no digest.
    // Clearing must take it too, so it cannot go by the items it knows.
    test_support::writeFile(folder() + QStringLiteral("/recent-left.image.part"), "x");
    await(cache.clearScope(ThumbnailCacheScope::recent));
    EXPECT_EQ(cachedFiles(), QStringList{QFileInfo(*download).fileName()});

    await(cache.remove(QStringLiteral("3"), ThumbnailCacheScope::download, link("/a.png")));
    EXPECT_TRUE(cachedFiles().isEmpty());
}

TEST_F(ThumbnailCacheTest, LocalThumbnailsAreUsedOnlyInsideAllowedFolders) {
    const QString inside = folders.appData() + QStringLiteral("/KovraDownloader/covers/a.jpg");
    test_support::writeFile(inside, "j");
    const QString outside = folders.path(QStringLiteral("elsewhere/b.jpg"));
    test_support::writeFile(outside, "j");
    const QString planted = folders.appData() + QStringLiteral("/KovraDownloader/covers/planted.jpg");
    // A link that lies in an allowed folder but leads out of it. It must be refused below, so the
    // check has to be made on the resolved path, not on the path as written.
    ASSERT_TRUE(QFile::link(outside, planted));

    const auto local = [&](const QString& thumbnail) {
        return await(cache.cache(QStringLiteral("k"), ThumbnailCacheScope::download, thumbnail));
    };
    EXPECT_EQ(local(inside), inside);
    EXPECT_EQ(local(QUrl::fromLocalFile(inside).toString()), inside);
    EXPECT_FALSE(local(inside + QStringLiteral(".missing")).has_value());
    EXPECT_FALSE(local(outside).has_value());
    EXPECT_FALSE(local(QUrl::fromLocalFile(outside).toString()).has_value());
    EXPECT_FALSE(local(planted).has_value());
    EXPECT_FALSE(local(QStringLiteral("/etc/passwd")).has_value());
    // A file URL with a query is an error for the caller, not just a thumbnail that is absent.
    EXPECT_THROW(local(QStringLiteral("file:///tmp/a.jpg?x=1")), std::exception);

    // Whoever knows the download folder adds it.
    cache.setAllowedLocalFolders([&] { return QStringList{folders.path(QStringLiteral("elsewhere"))}; });
    EXPECT_EQ(local(outside), outside);
    // The folders set above take the place of the default ones, so a path accepted earlier is now
    // refused.
    EXPECT_FALSE(local(inside).has_value());

    // A local thumbnail is never removed, and blank thumbnails are nothing.
    await(cache.remove(QStringLiteral("k"), ThumbnailCacheScope::download, outside));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(local(QStringLiteral("   ")).has_value());
    EXPECT_FALSE(await(cache.cache(QStringLiteral("k"), ThumbnailCacheScope::download, std::nullopt)).has_value());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ThumbnailCacheTest, ACacheFolderThatCannotBeMadeFailsEveryUse) {
    test_support::writeFile(folders.path(QStringLiteral("blocker")), "file, not folder");
    ThumbnailCacheService::Options o = options();
    o.cacheDirectoryProvider = [this] { return folders.path(QStringLiteral("blocker")); };
    ThumbnailCacheService blocked(o);
    server.serve("/a.png", image());
    // The second round shows that a failed start is not remembered as a finished one: the next use
    // throws again instead of writing to a folder that was never made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(await(blocked.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, link("/a.png"))),
                     std::exception);
    }
    await(blocked.remove(QStringLiteral("k"), ThumbnailCacheScope::recent, link("/a.png")));  // logs, never fails
    EXPECT_TRUE(log().contains(QStringLiteral("Could not remove cached thumbnail")));
}

// Runs with no options at all, so the cache root comes from the platform. The stored file then
// serves as a local thumbnail in the other scope and comes back under the same path, without a
// second copy.
TEST_F(ThumbnailCacheTest, DefaultsUseTheApplicationCacheFolder) {
    server.serve("/a.png", image());
    ThumbnailCacheService defaults;
    const auto stored = await(defaults.cache(QStringLiteral("k"), ThumbnailCacheScope::recent, link("/a.png")));
    ASSERT_TRUE(stored.has_value());
    // TempAppData points XDG_CACHE_HOME here; on Windows it is LOCALAPPDATA.
    EXPECT_TRUE(
        stored->startsWith(folders.path(QStringLiteral("xdg/cache/com.kovra/Tavrane/Tavrane/thumbnail_cache/recent-"))))
        << stored->toStdString();
    // Files in the application's own folders may be used as local thumbnails.
    EXPECT_EQ(await(defaults.cache(QStringLiteral("k"), ThumbnailCacheScope::download, *stored)), stored);
}

}  // namespace
