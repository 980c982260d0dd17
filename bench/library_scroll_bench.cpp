// Frame times of the downloads library as a user scrolls it: the real page (DownloadsLibraryPage) over a
// history of 100,000 downloads whose covers are not cached yet, scrolled steadily down and back up while one running
// download reports 100 progress lines a second. Each frame moves the list on by a fixed step, so frames follow one
// another as fast as the scene graph draws them; the time between two buffer swaps is one frame's cost. Prints the
// median, the 99th percentile and the longest frame.
// "--without-progress" scrolls with no progress lines, for comparison; "--first-screen-only" stops
// once the page's first screen is shown, for timing the opening over many runs. Before scrolling it
// prints how long the history took to load and how long the page took to show its first
// screen (the first frame with a card in view) once opened from the home screen, as after a cold
// start: the page's type is loaded at that moment through the router's page factory.
// Run the release build under an X server (QT_QUICK_BACKEND=software for the software renderer):
//   xvfb-run -a -s "-screen 0 1400x900x24" build/release/bench/library_scroll_bench

#include "support/download_history.h"

#include "core/navigation/app_page_factory.h"
#include "main/app_composition.h"
#include "qml_harness.h"
#include "services/database/database_service.h"
#include "services/storage/preference_file.h"
#include "services/storage/storage_service.h"
#include "shared/utils/app_folders.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

constexpr int kRows = download_history::typicalSize;
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 1500;
constexpr qreal kStepPx = 45;            // about 2,700 px a second at 60 frames a second
constexpr qreal kTravelPx = 60'000;      // how far down the list goes before it turns back
constexpr int kProgressIntervalMs = 10;  // 100 progress lines a second

class IdleRunner : public DownloadRunner {
public:
    DownloadRunner::UpdateCallback report;
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback onUpdate, YtDlpSettings) override {
        report = std::move(onUpdate);
        co_return;
    }
    QCoro::Task<> cancelDownload(qint64) override { co_return; }
};

// Whether a card under `item` (in the item tree) shows its top between the list's top and bottom.
bool cardInView(QQuickItem* item, const QRectF& view) {
    if (!item->isVisible()) {
        return false;
    }
    if (QByteArray(item->metaObject()->className()).startsWith("DownloadItemCard") && item->height() > 0) {
        const qreal top = item->mapToScene(QPointF(0, 0)).y();
        return top >= view.top() && top < view.bottom();
    }
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&view](QQuickItem* child) { return cardInView(child, view); });
}

bool cardInView(QQuickItem* list) {
    return cardInView(list, list->mapRectToScene(QRectF(0, 0, list->width(), list->height())));
}

QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
    if (root->objectName() == objectName) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

// A cover as video sites serve them: a 480 x 360 JPEG.
test_support::HttpResponse coverImage() {
    QImage image(480, 360, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x / 2, y / 2, (x + y) / 4));
        }
    }
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    image.save(&jpeg, "JPEG", 85);
    test_support::HttpResponse response;
    response.body = jpeg.data();
    response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/jpeg")});
    return response;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    // Frames are not held back to the display's rate: the time between swaps is the frame's work.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication application(argc, argv);
    TempAppData appData;
    const std::shared_ptr<PreferenceFile> store =
        PreferenceFile::open(appData.path(QStringLiteral("prefs/shared_preferences.json")));
    StorageService::setStore(store);
    QCoro::waitFor(DatabaseService::initialize());
    QCoro::waitFor(DatabaseService::instance().database());
    // Every download's cover is an image of its own served on this machine, fetched and cached
    // as the cards come into view, as a history whose covers are not cached yet is.
    test_support::TestHttpServer thumbnails;
    thumbnails.serve("/thumbnail.jpg", coverImage());
    download_history::fill(QDir(AppFolders::appDataFolder()).filePath(QString::fromLatin1(DatabaseService::fileName)),
                           kRows,
                           thumbnails.url(QStringLiteral("/thumbnail.jpg")).toString() + QStringLiteral("?v=%1"));

    IdleRunner idle;
    AppServices services = AppServices::processWide();
    services.downloadEngine = &idle;
    auto root = std::make_unique<AppComposition>(services);
    QElapsedTimer loading;
    loading.start();
    QCoro::waitFor(root->downloads()->build());
    const double loadMs = static_cast<double>(loading.nsecsElapsed()) / 1e6;
    // One running download at the top of the list, for the progress lines.
    QCoro::waitFor(root->downloads()->enqueueDownload(download_history::typicalDownload(kRows), {}));
    while (!idle.report) {
        QCoreApplication::processEvents();
    }
    DownloadItem running = root->downloads()->items().first().copyWith({.status = DownloadStatus::downloading});

    // The library is opened from the home screen the program shows at start: the window and the
    // home page are up, drawn once, before the page is timed.
    auto harness = std::make_unique<QmlHarness>();
    AppPageFactory pages;
    QQmlEngine::setContextForObject(&pages, harness->engine().rootContext());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
        harness
            ->create(QStringLiteral("Window { width: 1280; height: 800; visible: true\n"
                                    "  Loader { objectName: \"pages\"; anchors.fill: parent; sourceComponent: home }\n"
                                    "  Component { id: home; HomePage {} } }"))
            .release()));
    if (!window) {
        std::fprintf(stderr, "The window could not be made:\n%s\n", qPrintable(harness->warnings().join(u'\n')));
        return 1;
    }
    const auto waitForFrame = [&window] {
        bool swapped = false;
        QObject::connect(
            window.get(), &QQuickWindow::frameSwapped, window.get(), [&swapped] { swapped = true; },
            Qt::SingleShotConnection);
        while (!swapped) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    };
    waitForFrame();
    QQuickItem* pageHolder = findItem(window->contentItem(), QStringLiteral("pages"));
    QElapsedTimer opening;
    opening.start();
    pageHolder->setProperty("sourceComponent",
                            QVariant::fromValue(pages.component(QStringLiteral("DownloadsLibraryPage"))));
    const double madeMs = static_cast<double>(opening.nsecsElapsed()) / 1e6;
    QQuickItem* list = findItem(window->contentItem(), QStringLiteral("libraryList"));
    if (!list) {
        std::fprintf(stderr, "The library's list was not found:\n%s\n", qPrintable(harness->warnings().join(u'\n')));
        return 1;
    }
    // Whether a frame shows a card is read while it is synchronized (the UI thread waits then),
    // and the time is taken where it is swapped.
    std::atomic<bool> cardSynced = false;
    std::atomic<qint64> firstScreenNs = -1;
    std::atomic<int> openingFrames = 0;
    const QMetaObject::Connection synced = QObject::connect(
        window.get(), &QQuickWindow::afterSynchronizing, list, [&] { cardSynced = cardInView(list); },
        Qt::DirectConnection);
    const QMetaObject::Connection shown = QObject::connect(
        window.get(), &QQuickWindow::frameSwapped, list,
        [&] {
            ++openingFrames;
            if (cardSynced && firstScreenNs < 0) {
                firstScreenNs = opening.nsecsElapsed();
            }
        },
        Qt::DirectConnection);
    while (firstScreenNs < 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (opening.elapsed() > 30'000) {
            std::fprintf(stderr, "No card came into view:\n%s\n", qPrintable(harness->warnings().join(u'\n')));
            return 1;
        }
    }
    QObject::disconnect(synced);
    QObject::disconnect(shown);
    std::printf(
        "history of %d downloads loaded in %.0f ms; library page made in %.0f ms, first screen after %.0f ms "
        "(frame %d)\n",
        kRows, loadMs, madeMs, static_cast<double>(firstScreenNs) / 1e6, openingFrames.load());
    const auto tearDown = [&] {
        window.reset();
        harness.reset();
        root.reset();
        QCoro::waitFor(DatabaseService::instance().close());
        StorageService::setStore(nullptr);
        return 0;
    };
    if (QCoreApplication::arguments().contains(QStringLiteral("--first-screen-only"))) {
        return tearDown();
    }

    double progress = 0;
    QTimer progressLines;
    QObject::connect(&progressLines, &QTimer::timeout, [&] {
        progress = progress >= 100 ? 0.1 : progress + 0.1;
        running = running.copyWith({.progress = progress});
        idle.report(running);
    });

    // Frames are counted where they are swapped (the render thread, with the threaded loop);
    // the list is moved on the UI thread before each frame.
    std::mutex framesMutex;
    std::vector<double> frameMs;
    QElapsedTimer clock;
    qint64 lastSwapNs = -1;
    int swapped = 0;
    QObject::connect(
        window.get(), &QQuickWindow::frameSwapped, window.get(),
        [&] {
            const std::lock_guard lock(framesMutex);
            const qint64 now = clock.nsecsElapsed();
            if (lastSwapNs >= 0 && ++swapped > kWarmUpFrames) {
                frameMs.push_back(static_cast<double>(now - lastSwapNs) / 1e6);
            }
            lastSwapNs = now;
        },
        Qt::DirectConnection);
    qreal direction = 1;
    QObject::connect(window.get(), &QQuickWindow::afterAnimating, list, [&] {
        const qreal y = list->property("contentY").toReal();
        if (y > kTravelPx || (direction < 0 && y <= 0)) {
            direction = -direction;
        }
        list->setProperty("contentY", std::max<qreal>(0, y + direction * kStepPx));
        window->update();
    });
    clock.start();
    const bool withProgress = !QCoreApplication::arguments().contains(QStringLiteral("--without-progress"));
    if (withProgress) {
        progressLines.start(kProgressIntervalMs);
    }
    window->update();
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::lock_guard lock(framesMutex);
        if (frameMs.size() >= static_cast<std::size_t>(kMeasuredFrames)) {
            break;
        }
    }
    progressLines.stop();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    std::vector<double> frames;
    {
        const std::lock_guard lock(framesMutex);
        frames = frameMs;
    }
    std::printf("library scroll, %d downloads, %d progress lines/s, %s backend, %zu frames in %.1f s\n", kRows,
                withProgress ? 1000 / kProgressIntervalMs : 0,
                qPrintable(window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                               ? QStringLiteral("software")
                               : QStringLiteral("hardware")),
                frames.size(), seconds);
    std::printf("covers fetched while scrolling: %d\n", thumbnails.requestCount("/thumbnail.jpg"));
    std::printf(
        "frame time ms: median %.2f  p99 %.2f  max %.2f  over 16 ms: %zu\n", percentile(frames, 0.5),
        percentile(frames, 0.99), *std::max_element(frames.begin(), frames.end()),
        static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.0; })));
    if (!harness->warnings().isEmpty()) {
        std::fprintf(stderr, "QML warnings:\n%s\n", qPrintable(harness->warnings().join(u'\n')));
    }
    return tearDown();
}
