// Pictures of the downloads library (empty, 20 downloads, one of them running) and the recent
// links on a real X server (Xvfb), wide and narrow, light, dark and Persian, saved into the
// build's test-output folder for people to look at.

#include "screens_fixture.h"
#include "screen_look.h"

#include "shared/providers/downloads_notifier.h"
#include "support/await.h"

#include <QDir>
#include <QQuickItem>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class LibraryScreenshots : public ScreensFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        ScreensFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(_folder));
    }

    // `prepare` brings the shown page into the state to picture (nothing: as it opens).
    void takeAll(const QString& pageType, const QString& name, const std::function<void()>& prepare = {}) {
        for (const ScreenLook& look : standardLooks()) {
            for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
                applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
                show(pageType, size);
                ASSERT_NE(_window, nullptr);
                if (prepare) {
                    prepare();
                }
                QTest::mouseMove(_window.get(), QPoint(size.width() - 1, size.height() - 1));
                QTest::qWait(250);
                const QImage image = _window->grabWindow();
                const QString path = u"%1/%2-%3-%4x%5.png"_s.arg(_folder, name, look.name).arg(size.width()).arg(size.height());
                ASSERT_TRUE(image.save(path)) << path.toStdString();
            }
        }
    }

    const QString _folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
};

TEST_F(LibraryScreenshots, EmptyLibrary) {
    takeAll(u"HistoryPage"_s, u"library-empty"_s);
}

TEST_F(LibraryScreenshots, TwentyDownloadsOneRunning) {
    storeDownloads(20);
    takeAll(u"HistoryPage"_s, u"library-20"_s);
    const DownloadItem newest = _root->downloads()->items().first();
    test_support::await(_root->downloads()->updateDownload(newest.copyWith(
        {.status = DownloadStatus::downloading, .progress = 42.6, .currentPhase = u"Downloading video"_s})));
    takeAll(u"HistoryPage"_s, u"library-downloading"_s);
}

TEST_F(LibraryScreenshots, DetailsSheet) {
    storeDownloads(3);
    // The newest download: its card is the first, in view at every size.
    const QString newest = _root->downloads()->items().first().title();
    takeAll(u"HistoryPage"_s, u"library-details"_s, [&] {
        QQuickItem* title = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (title = text(newest)) != nullptr; }));
        click(title);
        ASSERT_TRUE(QTest::qWaitFor([&] { return text(u"Source"_s) != nullptr; }));
        QTest::qWait(400);
    });
}

TEST_F(LibraryScreenshots, RecentLinks) {
    storeRecentLinks(6);
    takeAll(u"RecentLinksPage"_s, u"recent-links"_s);
}

}  // namespace
