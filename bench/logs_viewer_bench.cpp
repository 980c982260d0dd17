// How long the log viewer takes to open over a log of 10,000 records: from making the page to
// its first frame with the newest records on screen (the log read and parsed, the rows made,
// the visible cards laid out and drawn). Each figure is the median of 9 openings; the reading
// and parsing of the log alone is given beside it.
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/logs_viewer_bench
// (or under xvfb-run for the real X backend).

#include "qml_harness.h"

#include "features/logs/logs_viewer_view_model.h"
#include "main/app_composition.h"
#include "services/storage/preference_file.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int records = 10000;
constexpr int runs = 9;

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A log as a long session leaves it: every level, one record in ten with an error and a stack.
void writeLog() {
    AppLogger::setCurrentLevel(LogLevel::trace);
    for (int record = 0; record < records; ++record) {
        const QString message = QStringLiteral("Download %1 reached step %2 of the queue").arg(record).arg(record % 7);
        switch (record % 5) {
        case 0: AppLogger::trace(message); break;
        case 1: AppLogger::debug(message); break;
        case 2: AppLogger::info(message); break;
        case 3: AppLogger::warning(message); break;
        default:
            if (record % 10 == 4) {
                AppLogger::error(message, QStringLiteral("yt-dlp exited with code 1"),
                                 QStringLiteral("at DownloadService::run\nat DownloadsNotifier::process"));
            } else {
                AppLogger::error(message);
            }
        }
    }
    AppLogger::flush();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TempAppData appData;
    const auto store = PreferenceFile::open(appData.path(QStringLiteral("prefs/shared_preferences.json")));
    StorageService::setStore(store);
    test_support::await(AppLogger::initialize());
    writeLog();
    const auto path = test_support::await(AppLogger::getLogFilePath());
    const QList<AppLogEntry> all = test_support::await(AppLogger::getLogEntries());
    std::printf("log: %lld records, %.1f MiB\n", static_cast<long long>(all.size()),
                QFileInfo(path.value_or(QString())).size() / 1048576.0);

    QList<double> readMs;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        LogEntryListModel rows;
        rows.setEntries(test_support::await(AppLogger::getLogEntries()));
        readMs << clock.nsecsElapsed() / 1e6;
    }

    AppComposition root(AppServices::processWide());
    QmlHarness harness;
    QList<double> openMs;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<QObject> window =
            harness.create(QStringLiteral("Window { width: 1280; height: 800; visible: true }"));
        auto* quickWindow = qobject_cast<QQuickWindow*>(window.get());
        if (!QTest::qWaitForWindowExposed(quickWindow)) {
            std::printf("the window never showed\n");
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        QQmlComponent component(&harness.engine());
        component.setData("import QtQuick\nimport Tavrane.App\nLogsViewerPage {}", QUrl());
        auto* page = qobject_cast<QQuickItem*>(component.create());
        page->setParentItem(quickWindow->contentItem());
        page->setSize(quickWindow->size());
        auto* model = page->findChild<LogsViewerViewModel*>();
        while (model->loading()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QSignalSpy frames(quickWindow, &QQuickWindow::frameSwapped);
        quickWindow->update();
        frames.wait(5000);
        openMs << clock.nsecsElapsed() / 1e6;
        delete page;
    }
    std::printf("read and parse %d records: median %.1f ms\n", records, median(readMs));
    std::printf("open the log viewer over %d records to its first frame: median %.1f ms (min %.1f, max %.1f)\n",
                records, median(openMs), *std::min_element(openMs.begin(), openMs.end()),
                *std::max_element(openMs.begin(), openMs.end()));
    if (!harness.warnings().isEmpty()) {
        std::printf("QML warnings:\n%s\n", qPrintable(harness.warnings().join(QLatin1Char('\n'))));
    }
    AppLogger::close();
    StorageService::setStore(nullptr);
    return 0;
}
