/*
 * Runs the notifier against the fixture's database and compares two views of a download: the entry
 * in the notifier's list and the stored row. Rows go in before build() where the load itself is
 * under test, and through the notifier where one call has to change both places.
 */
#include "state/downloads_notifier.h"

#include "downloads_fixture.h"

#include <gtest/gtest.h>

namespace {

using test_support::await;

using DownloadsNotifierTest = DownloadsFixture;

TEST_F(DownloadsNotifierTest, StartUpMarksUnfinishedDownloadsFailed) {
    QList<qint64> ids;
    for (const DownloadStatus status : kAllDownloadStatuses) {
        DownloadItem::Changes changes;
        changes.status = status;
        changes.progress = 42;
        changes.currentPhase = QStringLiteral("Preparing");
        ids << await(database.insertDownload(newItem(downloadStatusName(status)).copyWith(changes)));
    }
    const QList<DownloadItem> loaded = await(notifier.build());
    ASSERT_EQ(loaded.size(), 6);
    for (qsizetype index = 0; index < ids.size(); ++index) {
        const DownloadStatus before = kAllDownloadStatuses[index];
        // The split is by position: indexes 0 to 2 of kAllDownloadStatuses must be the unfinished
        // statuses. Index 2 is thus expected to read failed, while index 3 keeps the status it was
        // stored with. Reordering that array changes what this line means.
        const bool unfinished = index < 3;
        // Checking the list and the row alike shows that the new status is written back, not just
        // displayed.
        for (const std::optional<DownloadItem>& item : {listed(ids[index]), stored(ids[index])}) {
            ASSERT_TRUE(item.has_value());
            EXPECT_EQ(item->status(), unfinished ? DownloadStatus::failed : before);
            EXPECT_EQ(item->progress(), 42);
            EXPECT_EQ(item->currentPhase().has_value(), !unfinished);
            if (unfinished) {
                EXPECT_EQ(item->errorMessage(),
                          QStringLiteral("The app closed before this download finished. Tap Retry to continue."));
            }
        }
    }
    EXPECT_EQ(notifier.loadState(), DownloadsNotifier::LoadState::loaded);
}

TEST_F(DownloadsNotifierTest, DeleteRemovesTheRowAndTheListEntry) {
    await(notifier.build());
    const DownloadItem item = await(notifier.addDownload(newItem("gone")));
    await(notifier.deleteDownload(*item.id()));
    EXPECT_FALSE(listed(*item.id()).has_value());
    EXPECT_FALSE(stored(*item.id()).has_value());
}

}  // namespace
