/*
 * Runs the real composition root over a temporary data folder and shows its pages in a test
 * window. SetUp builds the layers from the preferences up to the window, and TearDown takes them
 * down again from the window. A test first stores its data through the notifiers of the root, then
 * calls show(), and finds items in the scene with find(), item() or text().
 */
#include "screens_fixture.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "main/root_end.h"
#include "services/database/database_service.h"
#include "services/storage/storage_service.h"
#include "state/downloads_notifier.h"
#include "state/recent_links_notifier.h"
#include "support/await.h"
#include "support/qt_printing.h"

using namespace Qt::StringLiterals;
using test_support::await;

// The preferences and the database stand before the root is made, and both lists are loaded before
// the window opens, so a page starts with its data in place.
void ScreensFixture::SetUp() {
    _store = PreferenceFile::open(_appData.path(u"prefs/shared_preferences.json"_s));
    StorageService::setStore(_store);
    await(DatabaseService::initialize());
    _root = std::make_unique<AppComposition>(AppServices::processWide());
    await(_root->downloads()->build());
    await(_root->recentLinks()->loadRecentLinks());
    openHarness();
}

// The window goes first because its QML reads the root, and the database closes only after the
// root has ended. The store, language and theme belong to the whole process; left as they were,
// they would leak into the next test.
void ScreensFixture::TearDown() {
    closeHarness();
    endRoot(_root);
    await(DatabaseService::instance().close());
    StorageService::setStore(nullptr);
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
}

QQuickWindow* ScreensFixture::show(const QString& pageType, QSize size) {
    // The type name goes into the QML source as it is. The object name lets tests reach the page
    // with item("page").
    return showScene(u"%1 { objectName: \"page\"; anchors.fill: parent }"_s.arg(pageType), size);
}

QQuickItem* ScreensFixture::find(const std::function<bool(QQuickItem*)>& matches) const {
    return PageWindow::find(matches, Shown::visible);
}

QQuickItem* ScreensFixture::item(const QString& objectName) const {
    return find([&](QQuickItem* item) { return item->objectName() == objectName; });
}

// Matching on the English source finds a translated text in any interface language. An item
// without that property reads as empty, so an empty `english` would match almost any item.
QQuickItem* ScreensFixture::text(const QString& english) const {
    return find([&](QQuickItem* item) {
        return item->property("english").toString() == english ||
               (item->inherits("QQuickText") && item->property("text").toString() == english);
    });
}

void ScreensFixture::storeDownloads(int count) {
    const QStringList titles{u"Northern lights over the fjord, filmed in 4K"_s, u"Morning jazz session"_s,
                             u"How rivers shape canyons"_s, u"City at night: a timelapse"_s,
                             u"Lecture 12: distributed systems"_s};
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 0; n < count; ++n) {
        DownloadItem::Fields f;
        // Titles repeat after five, and the suffix keeps them distinct: n = 5 gives the first
        // title with "(part 2)".
        f.title =
            titles[n % titles.size()] + (n >= titles.size() ? u" (part %1)"_s.arg(n / titles.size() + 1) : QString());
        f.url = u"https://www.example.test/watch?v=%1"_s.arg(n);
        // Steps of 36 hours ending now: with 20 downloads the oldest is 28.5 days old, which
        // spreads them over several date groups.
        f.createdAt = now.addSecs(-qint64(count - 1 - n) * 36 * 3600);
        // Among 20 downloads, 3, 10 and 17 fail and 5 and 14 are cancelled; with only three, all
        // are completed.
        f.status = n % 7 == 3   ? DownloadStatus::failed
                   : n % 9 == 5 ? DownloadStatus::cancelled
                                : DownloadStatus::completed;
        f.errorMessage = f.status == DownloadStatus::failed
                             ? std::optional(u"Network error: the connection was reset."_s)
                             : std::nullopt;
        f.completedAt = f.status == DownloadStatus::completed ? std::optional(f.createdAt.addSecs(42)) : std::nullopt;
        const bool audio = n % 4 == 1;
        f.downloadType = audio ? u"audio"_s : u"combined"_s;
        f.quality = audio ? u"160 kbps"_s : u"1080p"_s;
        f.fileExtension = audio ? u"m4a"_s : u"mp4"_s;
        f.formatId = audio ? u"251"_s : u"137+140"_s;
        // The screenshot test of the running card expects 16.9 MB, which is n = 2: 17,680,000
        // bytes.
        f.fileSize = 3'000'000 + qint64(n) * 7'340'000;
        if (n % 3 == 0) {
            f.subtitlePaths = {u"/media/Subtitle/%1.en.vtt"_s.arg(n)};
        }
        if (n % 5 == 0) {
            f.coverPath = u"/media/Cover/%1.jpg"_s.arg(n);
        }
        // Waiting for each one keeps the order of storing.
        await(_root->downloads()->addDownload(DownloadItem(f)));
    }
}

void ScreensFixture::storeRecentLinks(int count) {
    for (int n = 0; n < count; ++n) {
        // The added seconds keep the times rising even when the loop runs within one millisecond.
        await(
            _root->recentLinks()->addRecentLink(RecentLink({.id = std::nullopt,
                                                            .url = u"https://www.example.test/watch?v=link%1"_s.arg(n),
                                                            .title = u"A remembered video number %1"_s.arg(n + 1),
                                                            .thumbnail = std::nullopt,
                                                            .formatsJson = u"[]"_s,
                                                            .videoInfoJson = u"{}"_s,
                                                            .createdAt = QDateTime::currentDateTime().addSecs(n)})));
    }
}
