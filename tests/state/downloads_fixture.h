// The shared download list over a real database in a temporary data folder, with an engine whose
// runs the test steers.
#pragma once

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <QScopeGuard>
#include <QSet>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

// An engine whose runs the test steers: each run reports "downloading", then waits until the
// test finishes it (with progress, success or a failure) or cancels it. A later run of a
// cancelled id starts afresh. With `stopsEndRuns` cleared, a cancelled run goes on until the test
// finishes it, as a yt-dlp that takes its time to end. A run whose end the test holds reports its
// failure as the engine does (before it has tidied up and passes the failure on) and is under way
// until the test lets it go or a stop ends it. Like the engine, it writes nothing itself: the
// queue writes what it reports.
class ScriptedRunner : public DownloadRunner {
public:
    struct Finish {
        QList<double> progress;
        std::optional<QString> failure;
    };

    int initializeCalls = 0;
    QList<qint64> started;
    // The settings each id's latest run was started with.
    QHash<qint64, YtDlpSettings> startedWith;
    QList<qint64> cancelled;
    QSet<qint64> running;
    QSet<qint64> stopping;
    QHash<qint64, Finish> finishes;
    QHash<qint64, UpdateCallback> callbacks;
    QSet<qint64> heldEnds;
    bool stopsEndRuns = true;

    QCoro::Task<> initialize() override {
        ++initializeCalls;
        co_return;
    }

    QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings) override {
        const qint64 id = *item.id();
        started << id;
        startedWith.insert(id, settings);
        running.insert(id);
        const auto ended = qScopeGuard([this, id] { running.remove(id); });
        callbacks.insert(id, onUpdate);
        DownloadItem::Changes downloading;
        downloading.status = DownloadStatus::downloading;
        DownloadItem current = item.copyWith(downloading);
        onUpdate(current);
        while (!finishes.contains(id) && !stopping.contains(id)) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        if (stopping.remove(id)) {
            // A stopped run still reports its last progress and its own cancelled state.
            DownloadItem::Changes late;
            late.progress = 99;
            onUpdate(current.copyWith(late));
            DownloadItem::Changes stopped;
            stopped.status = DownloadStatus::cancelled;
            stopped.errorMessage = QStringLiteral("Download cancelled by user");
            current = current.copyWith(stopped);
            onUpdate(current);
            co_return;
        }
        const Finish finish = finishes.value(id);
        for (const double value : finish.progress) {
            DownloadItem::Changes progress;
            progress.progress = value;
            current = current.copyWith(progress);
            onUpdate(current);
        }
        if (finish.failure) {
            if (heldEnds.contains(id)) {
                DownloadItem::Changes failed;
                failed.status = DownloadStatus::failed;
                failed.errorMessage = DownloadErrorMapper::fromText(*finish.failure).displayText();
                onUpdate(current.copyWith(failed));
                while (heldEnds.contains(id) && !stopping.contains(id)) {
                    co_await QCoro::sleepFor(std::chrono::milliseconds(2));
                }
                stopping.remove(id);
            }
            throw YtDlpDownloadFailure(*finish.failure);
        }
        DownloadItem::Changes completed;
        completed.status = DownloadStatus::completed;
        completed.progress = 100;
        current = current.copyWith(completed);
        onUpdate(current);
    }

    QCoro::Task<> cancelDownload(qint64 id) override {
        cancelled << id;
        if (running.contains(id) && stopsEndRuns) {
            stopping.insert(id);
        }
        co_return;
    }
};

inline DownloadItem newItem(const QString& title, const QString& url = QStringLiteral("https://example.com/v")) {
    DownloadItem::Fields fields;
    fields.url = url;
    fields.title = title;
    fields.createdAt = QDateTime::currentDateTime();
    return DownloadItem(fields);
}

class DownloadsFixture : public ::testing::Test {
protected:
    void SetUp() override { test_support::await(DatabaseService::initialize()); }
    void TearDown() override { test_support::await(database.close()); }

    std::optional<DownloadItem> stored(qint64 id) {
        for (const DownloadItem& item : test_support::await(database.getAllDownloads())) {
            if (item.id() == id) {
                return item;
            }
        }
        return std::nullopt;
    }
    std::optional<DownloadItem> listed(qint64 id) {
        for (const DownloadItem& item : notifier.items()) {
            if (item.id() == id) {
                return item;
            }
        }
        return std::nullopt;
    }
    DownloadStatus listedStatus(qint64 id) { return listed(id).value_or(DownloadItem()).status(); }

    TempAppData appData;
    DatabaseService database{std::chrono::milliseconds(0)};
    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{[this] { return appData.path("cache"); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    ScriptedRunner runner;
    DownloadsNotifier notifier{authIssues, runner, database, thumbnails};
};
