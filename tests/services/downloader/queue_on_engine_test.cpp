#include "engine_fixture.h"

#include "services/cache/thumbnail_cache_service.h"
#include "shared/providers/downloads_notifier.h"
#include "shared/providers/youtube_auth_issue_notifier.h"

namespace engine_test {
namespace {

using test_support::await;
using test_support::waitUntil;

class QueueOnEngine : public EngineTest {
protected:
    DownloadItem pending(const QString& link) {
        DownloadItem::Fields fields;
        fields.url = link;
        fields.title = QStringLiteral("queued");
        fields.createdAt = QDateTime::currentDateTime();
        return DownloadItem(fields);
    }
    std::optional<DownloadItem> listed(qint64 id) const {
        for (const DownloadItem& item : notifier.items()) {
            if (item.id() == id) {
                return item;
            }
        }
        return std::nullopt;
    }
    DownloadStatus stored(qint64 id) {
        for (const DownloadItem& item : await(database.getAllDownloads())) {
            if (item.id() == id) {
                return item.status();
            }
        }
        return DownloadStatus::pending;
    }

    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{[this] { return appData.path("cache"); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    DownloadsNotifier notifier{authIssues, service, {&database, &thumbnails}};
};

TEST_F(QueueOnEngine, RunsQueuedDownloadsThroughYtDlpInOrder) {
    await(notifier.build());
    const DownloadItem first = await(notifier.enqueueDownload(pending(url("/clip.mp4")), settingsIn({})));
    const DownloadItem second = await(notifier.enqueueDownload(pending(url("/hls/index.m3u8")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return listed(*second.id())->status() == DownloadStatus::completed; }, 60s));
    EXPECT_LE(listed(*first.id())->completedAt(), listed(*second.id())->completedAt());
    EXPECT_EQ(listed(*first.id())->status(), DownloadStatus::completed);
    await(notifier.stopForAppReset());
    EXPECT_EQ(stored(*first.id()), DownloadStatus::completed);
    EXPECT_EQ(stored(*second.id()), DownloadStatus::completed);
}

// The cancellation lands while the turn is preparing the run: yt-dlp must never start, and the
// list and the database both end cancelled.
TEST_F(QueueOnEngine, AnEarlyCancellationNeverEndsCompleted) {
    // The turn prepares the engine once more, as the fixture did: the version read of yt-dlp, slow
    // on a loaded machine. The turn must end without starting the run.
    const QString prepared = QStringLiteral("yt-dlp found in");
    const qsizetype preparedBefore = logText().count(prepared);
    await(notifier.build());
    const DownloadItem item = await(notifier.enqueueDownload(pending(url("/clip.mp4")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return listed(*item.id())->status() == DownloadStatus::processing; }));
    await(notifier.cancelDownload(*listed(*item.id())));
    ASSERT_TRUE(waitUntil([&] { return logText().count(prepared) > preparedBefore; }, 60s));
    EXPECT_EQ(listed(*item.id())->status(), DownloadStatus::cancelled);
    await(notifier.stopForAppReset());
    EXPECT_EQ(stored(*item.id()), DownloadStatus::cancelled);
    EXPECT_EQ(server.requestCount("/clip.mp4"), 0);
}

}  // namespace
}  // namespace engine_test
