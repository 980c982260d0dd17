// The downloads library over a real database in a temporary data folder: the shared download
// list, its row model and order, a download-folder service of the test's own, and an engine that
// starts nothing but hands its update callback (and the settings it was given) to the test.
#pragma once

#include "features/downloads/downloads_library_view_model.h"
#include "features/downloads/library_actions.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "state/download_list_model.h"
#include "state/download_sort.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class HandOverRunner : public DownloadRunner {
public:
    DownloadRunner::UpdateCallback report;
    std::optional<YtDlpSettings> lastSettings;
    QList<qint64> cancelled;
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback onUpdate, YtDlpSettings settings) override {
        report = std::move(onUpdate);
        lastSettings = settings;
        co_return;
    }
    QCoro::Task<> cancelDownload(qint64 id) override {
        cancelled << id;
        co_return;
    }
};

class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override { test_support::await(DatabaseService::initialize()); }
    void TearDown() override { test_support::await(database.close()); }

    // Stores the items through the list (newest last in `items` ends up first) and loads it.
    QList<DownloadItem> store(const QList<DownloadItem>& items) {
        QList<DownloadItem> stored;
        for (const DownloadItem& item : items) {
            stored << test_support::await(downloads.addDownload(item));
        }
        return stored;
    }

    // The download folder of these tests: the default one of their folder service, as no
    // settings name another.
    QString downloadFolder() const { return folders.defaultDownloadPath(); }

    // A file with some bytes at `relative` below `folder` (the download folder when none is
    // given); gives its path.
    QString file(const QString& relative, const QString& folder = {}) const {
        const QString path = QDir(folder.isEmpty() ? downloadFolder() : folder).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("media bytes");
        return path;
    }

    // The library's view model over this list, order and folder service, without yt-dlp settings.
    std::unique_ptr<DownloadsLibraryViewModel> openLibrary(DayChangeTimer::Clock now = &QDateTime::currentDateTime) {
        return std::make_unique<DownloadsLibraryViewModel>(&downloads, &list, &order, nullptr, &folders,
                                                           std::move(now));
    }

    // What the actions work with outside the page: this list, today's default settings and this
    // folder service.
    LibraryActionContext actionContext() { return {&downloads, YtDlpSettings(), &folders}; }

    // Keeps each notice of `source` as "kind: message".
    template <class Source>
    void recordNotices(Source& source) {
        QObject::connect(
            &source, &Source::notice, [this](const QString& message, const QString&, AppNotificationKind kind) {
                notices << QString::fromLatin1(
                               QMetaEnum::fromType<AppNotificationKind>().valueToKey(static_cast<int>(kind))) +
                               QStringLiteral(": ") + message;
            });
    }

    TempAppData appData;
    DownloadPathService folders{{[this] { return std::optional<QString>(appData.path(QStringLiteral("Downloads"))); },
                                 [] { return std::optional<QString>(); }}};
    DatabaseService database{std::chrono::milliseconds(0)};
    ThumbnailCacheService thumbnails{
        ThumbnailCacheService::Options{[this] { return appData.path(QStringLiteral("cache")); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    HandOverRunner runner;
    DownloadsNotifier downloads{authIssues, runner, database, thumbnails};
    DownloadListModel list{downloads};
    DownloadSortNotifier order;
    QStringList notices;
};

inline DownloadItem entry(const QString& title, DownloadStatus status,
                          QDateTime createdAt = QDateTime::currentDateTime()) {
    DownloadItem::Fields f;
    f.url = QStringLiteral("https://media.example.test/") + title;
    f.title = title;
    f.status = status;
    f.createdAt = createdAt;
    f.formatId = QStringLiteral("137+140");
    f.downloadType = QStringLiteral("video");
    return DownloadItem(f);
}
