// The thumbnail element's lookup over a real thumbnail cache and a local HTTP server: the
// latest request wins, an element that went away drops its answer, and a deleted file falls
// back to the placeholder.

#include "services/cache/thumbnail_cache_service.h"
#include "shared/widgets/thumbnail_lookup.h"
#include "support/qt_printing.h"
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
        ThumbnailCacheService::setInstance(_cache.get());
        QDir().mkpath(_appData.path(u"local"_s));
        HttpResponse slow = HttpResponse::text(pngBytes(Qt::red), "image/png");
        slow.delayBeforeHeadMs = 400;
        _server.serve("/slow.png", slow);
        _server.serve("/fast.png", HttpResponse::text(pngBytes(Qt::blue), "image/png"));
    }

    void TearDown() override { ThumbnailCacheService::setInstance(nullptr); }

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
};

TEST_F(CachedThumbnail, TheLatestRequestWinsEvenWhenTheOlderAnswerArrivesLast) {
    ThumbnailLookup lookup;
    lookup.setSourceUrl(u"https://example.invalid/watch?v=1"_s);
    lookup.setThumbnailUrl(_server.url(u"/slow.png"_s).toString());
    QTest::qWait(50);  // the slow lookup is running
    const QString local = localImage(u"cover.png"_s);
    lookup.setThumbnailUrl(local);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lookup.file().isEmpty(); }, 5000));
    EXPECT_EQ(lookup.file().toLocalFile(), local);
    QTest::qWait(600);  // the slow answer has come and must have been dropped
    EXPECT_EQ(lookup.file().toLocalFile(), local);
}

TEST_F(CachedThumbnail, SameRequestStartsNoNewLookup) {
    ThumbnailLookup lookup;
    lookup.setSourceUrl(u"a"_s);
    lookup.setThumbnailUrl(localImage(u"a.png"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lookup.file().isEmpty(); }, 5000));
    QSignalSpy changes(&lookup, &ThumbnailLookup::fileChanged);
    lookup.setThumbnailUrl(lookup.thumbnailUrl());
    lookup.setScope(u"recent"_s);
    QTest::qWait(50);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(CachedThumbnail, AGoneFileOrAnEmptyAddressGivesThePlaceholder) {
    ThumbnailLookup lookup;
    lookup.setScope(u"download"_s);
    lookup.setSourceUrl(u"7"_s);
    lookup.setThumbnailUrl(_server.url(u"/fast.png"_s).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lookup.file().isEmpty(); }, 5000));
    ASSERT_TRUE(QFile::remove(lookup.file().toLocalFile()));
    EXPECT_TRUE(lookup.file().isEmpty());

    lookup.setThumbnailUrl(QString());
    QTest::qWait(100);
    EXPECT_TRUE(lookup.file().isEmpty());
}

TEST_F(CachedThumbnail, AnElementRemovedBeforeItsAnswerDropsIt) {
    auto lookup = std::make_unique<ThumbnailLookup>();
    lookup->setSourceUrl(u"b"_s);
    lookup->setThumbnailUrl(_server.url(u"/slow.png"_s).toString());
    QTest::qWait(50);
    lookup.reset();
    QTest::qWait(600);  // the answer arrives for an element that is gone
    SUCCEED();
}

}  // namespace
