// The thumbnail element's lookup over a real thumbnail cache (its own, given to each lookup) and a
// local HTTP server: the
// latest request wins, an element that went away drops its answer, and a deleted file falls
// back to the placeholder. Stale answers are awaited as they arrive (the cache has stored the
// slow image), never for a fixed time.

#include "controls/thumbnail_lookup.h"
#include "services/cache/thumbnail_cache_service.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/qt_waits.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using test_support::HttpResponse;
using test_support::TestHttpServer;

namespace {

QByteArray pngBytes(const QColor& color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class CachedThumbnail : public ::testing::Test {
protected:
    void SetUp() override {
        ThumbnailCacheService::Options options;
        options.cacheDirectoryProvider = [this] { return _appData.path(u"cache"_s); };
        options.allowedLocalFolders = [this] { return QStringList{_appData.path(u"local"_s)}; };
        _cache = std::make_unique<ThumbnailCacheService>(options);
        QDir().mkpath(_appData.path(u"local"_s));
        HttpResponse slow = HttpResponse::text(pngBytes(Qt::red), "image/png");
        slow.delayBeforeHeadMs = 400;
        _server.serve("/slow.png", slow);
        _server.serve("/fast.png", HttpResponse::text(pngBytes(Qt::blue), "image/png"));
    }

    // Waits until the slow image's lookup has been answered: the cache has stored it.
    bool slowAnswerArrived(const QString& sourceUrl) {
        const QString slow = _server.url(u"/slow.png"_s).toString();
        const bool arrived = test_support::waitUntil(
            [&] {
                return test_support::await(_cache->existing(sourceUrl, ThumbnailCacheScope::recent, slow)).has_value();
            },
            std::chrono::seconds(10));
        QCoreApplication::processEvents();  // whatever the answer set off has run
        return arrived;
    }

    bool slowRequestStarted() {
        return test_support::waitUntil([&] { return _server.requestCount("/slow.png") == 1; },
                                       std::chrono::seconds(10));
    }

    QString localImage(const QString& name) {
        const QString path = _appData.path(u"local/"_s + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(Qt::green));
        return path;
    }

    TempAppData _appData;
    TestHttpServer _server;
    std::unique_ptr<ThumbnailCacheService> _cache;
    ThumbnailFileWatch _watch;
};

TEST_F(CachedThumbnail, TheLatestRequestWinsEvenWhenTheOlderAnswerArrivesLast) {
    const QString source = u"https://example.invalid/watch?v=1"_s;
    ThumbnailLookup lookup(_cache.get(), &_watch);
    lookup.setSourceUrl(source);
    lookup.setThumbnailUrl(_server.url(u"/slow.png"_s).toString());
    ASSERT_TRUE(slowRequestStarted());
    const QString local = localImage(u"cover.png"_s);
    lookup.setThumbnailUrl(local);
    ASSERT_TRUE(test_support::waitUntil([&] { return !lookup.file().isEmpty(); }, std::chrono::milliseconds(5000)));
    EXPECT_EQ(lookup.file().toLocalFile(), local);
    QSignalSpy changes(&lookup, &ThumbnailLookup::fileChanged);
    ASSERT_TRUE(slowAnswerArrived(source));
    EXPECT_EQ(lookup.file().toLocalFile(), local) << "the older answer replaced the newer one";
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(CachedThumbnail, SameRequestStartsNoNewLookup) {
    ThumbnailLookup lookup(_cache.get(), &_watch);
    lookup.setSourceUrl(u"a"_s);
    lookup.setThumbnailUrl(localImage(u"a.png"_s));
    ASSERT_TRUE(test_support::waitUntil([&] { return !lookup.file().isEmpty(); }, std::chrono::milliseconds(5000)));
    QSignalSpy changes(&lookup, &ThumbnailLookup::fileChanged);
    lookup.setThumbnailUrl(lookup.thumbnailUrl());
    lookup.setScope(u"recent"_s);
    // A new lookup would have dropped the file at once and started by now.
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(CachedThumbnail, AGoneFileOrAnEmptyAddressGivesThePlaceholder) {
    ThumbnailLookup lookup(_cache.get(), &_watch);
    lookup.setScope(u"download"_s);
    lookup.setSourceUrl(u"7"_s);
    lookup.setThumbnailUrl(_server.url(u"/fast.png"_s).toString());
    ASSERT_TRUE(test_support::waitUntil([&] { return !lookup.file().isEmpty(); }, std::chrono::milliseconds(5000)));
    QSignalSpy changes(&lookup, &ThumbnailLookup::fileChanged);
    ASSERT_TRUE(QFile::remove(lookup.file().toLocalFile()));
    EXPECT_TRUE(lookup.file().isEmpty());
    // The folder's watch tells the element at once.
    ASSERT_TRUE(test_support::waitUntil([&] { return changes.count() == 1; }, std::chrono::milliseconds(5000)))
        << changes.count();

    // A lookup without an address gives the placeholder too.
    lookup.setThumbnailUrl(QString());
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_TRUE(lookup.file().isEmpty());
}

// The element learns of it without being rebuilt: the placeholder takes the picture's place as
// soon as the file is deleted, and the picture comes back with the file.
TEST_F(CachedThumbnail, AFileDeletedWhileShownGivesWayToThePlaceholderAtOnce) {
    const QString local = localImage(u"shown.png"_s);
    ThumbnailLookup lookup(_cache.get(), &_watch);
    lookup.setSourceUrl(u"9"_s);
    lookup.setThumbnailUrl(local);
    ASSERT_TRUE(test_support::waitUntil([&] { return !lookup.file().isEmpty(); }, std::chrono::milliseconds(5000)));
    QSignalSpy changes(&lookup, &ThumbnailLookup::fileChanged);
    ASSERT_TRUE(QFile::remove(local));
    ASSERT_TRUE(test_support::waitForSignal(changes));
    EXPECT_TRUE(lookup.file().isEmpty());
    localImage(u"shown.png"_s);
    ASSERT_TRUE(test_support::waitForSignal(changes));
    EXPECT_EQ(lookup.file().toLocalFile(), local);
}

TEST_F(CachedThumbnail, AnElementRemovedBeforeItsAnswerDropsIt) {
    auto lookup = std::make_unique<ThumbnailLookup>(_cache.get(), &_watch);
    lookup->setSourceUrl(u"b"_s);
    lookup->setThumbnailUrl(_server.url(u"/slow.png"_s).toString());
    ASSERT_TRUE(slowRequestStarted());
    lookup.reset();
    ASSERT_FALSE(test_support::await(
        _cache->existing(u"b"_s, ThumbnailCacheScope::recent, _server.url(u"/slow.png"_s).toString())))
        << "the answer came before the element went";
    ASSERT_TRUE(slowAnswerArrived(u"b"_s));

    // The fetch went on without the element: the next element for it is answered from the cache.
    ThumbnailLookup next(_cache.get(), &_watch);
    next.setSourceUrl(u"b"_s);
    next.setThumbnailUrl(_server.url(u"/slow.png"_s).toString());
    ASSERT_TRUE(test_support::waitUntil([&] { return !next.file().isEmpty(); }, std::chrono::milliseconds(5000)));
    EXPECT_EQ(_server.requestCount("/slow.png"), 1);
}

}  // namespace
