#include "library_fixture.h"

#include "services/download_path/download_temp_folder.h"
#include "services/downloader/download_output_template.h"
#include "services/storage/preference_file.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "state/yt_dlp_settings_notifier.h"
#include "support/failed_listing/failed_listing.h"
#include "support/unopenable_file.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>

#include <cerrno>

namespace {

using test_support::await;

// The library's actions on their own, without a page: they take the list, the settings and the
// download folders from the context they are given.
class LibraryActionsTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        recordNotices(actions);
    }

    LibraryActions actions{[this] { return actionContext(); }};
};

// Removing with "Delete files from the device" deletes the main file, the cover, the subtitles,
// the related files that exist, each once, and the unfinished files the download left; a path
// that names nothing is no error. Without it, every file stays.
TEST_F(LibraryActionsTest, RemovalDeletesFilesOnlyWhenAskedAndEachOnce) {
    const QString media = file(QStringLiteral("Video/clip.mp4"));
    const QString cover = file(QStringLiteral("Cover/clip.jpg"));
    const QString subtitle = file(QStringLiteral("Subtitle/clip.en.vtt"));
    DownloadItem::Fields f = entry(QStringLiteral("clip"), DownloadStatus::completed).fields();
    f.filePath = media;
    f.coverPath = cover;
    f.subtitlePaths = {subtitle, subtitle};
    f.relatedFilePaths = {cover, QDir(downloadFolder()).filePath(QStringLiteral("Video/gone.part"))};
    const DownloadItem withFiles(f);
    f.title = QStringLiteral("kept");
    f.url = QStringLiteral("https://media.example.test/kept");
    const QList<DownloadItem> stored = store({DownloadItem(f), withFiles});
    DownloadTempFolder::prepare(downloadFolder());
    const QString unfinished = DownloadTempFolder::claimRunFolder(downloadFolder(), stored[1]);
    file(QStringLiteral("clip.f137.mp4.part-Frag3"), unfinished);
    QList<qint64> removed;
    QObject::connect(&actions, &LibraryActions::removed, [&removed](qint64 id) { removed << id; });

    EXPECT_TRUE(await(actions.deleteItem(stored[0], false)));
    EXPECT_TRUE(QFile::exists(media) && QFile::exists(cover) && QFile::exists(subtitle));
    EXPECT_TRUE(await(actions.deleteItem(stored[1], true)));
    EXPECT_FALSE(QFile::exists(media) || QFile::exists(cover) || QFile::exists(subtitle));
    EXPECT_FALSE(QFileInfo::exists(unfinished));
    EXPECT_EQ(downloads.count(), 0);
    EXPECT_EQ(removed, (QList<qint64>{*stored[0].id(), *stored[1].id()}));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
}

// A download names its files as its run reported them. Only files in the folders a run writes
// to (Video, Audio, Subtitle, Cover of a download folder) are deleted: a path elsewhere, one that
// climbs out with "..", one through a link that leads out, and a file beside those folders all
// stay. Leaving a file is a failed removal: the entry stays, and the user learns that files
// were left.
TEST_F(LibraryActionsTest, RemovalDeletesNothingOutsideTheDownloadFolders) {
    const QString elsewhere = appData.path(QStringLiteral("elsewhere"));
    const QString outside = file(QStringLiteral("thesis.odt"), elsewhere);
    const QString secret = file(QStringLiteral("secret.txt"), elsewhere);
    const QString above = file(QStringLiteral("above.txt"), QFileInfo(downloadFolder()).path());
    const QString beside = file(QStringLiteral("notes.txt"));
    const QString media = file(QStringLiteral("Video/clip.mp4"));
    const QString subtitle = file(QStringLiteral("Subtitle/clip.en.vtt"));
    const QString link = QDir(downloadFolder()).filePath(QStringLiteral("Cover/elsewhere"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    DownloadItem::Fields f = entry(QStringLiteral("hostile"), DownloadStatus::completed).fields();
    f.filePath = outside;
    f.coverPath = link + QStringLiteral("/secret.txt");
    f.subtitlePaths = {QDir(downloadFolder()).filePath(QStringLiteral("Subtitle/../../above.txt")), subtitle};
    f.relatedFilePaths = {beside, media};
    const QList<DownloadItem> stored = store({DownloadItem(f)});

    EXPECT_FALSE(await(actions.deleteItem(stored[0], true)));
    for (const QString& kept : {outside, secret, above, beside}) {
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    }
    EXPECT_FALSE(QFile::exists(media) || QFile::exists(subtitle)) << "a file inside the download folder stays";
    EXPECT_EQ(downloads.count(), 1);
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: Some files could not be removed.")});
}

// The temp folder where the download's unfinished files lie cannot be listed (a failing disk):
// its run folder goes unseen, so the removal is not done. The entry and the unfinished files
// stay, and the user learns that files were left.
TEST_F(LibraryActionsTest, ARemovalWhoseUnfinishedFilesCannotBeListedKeepsTheEntry) {
    const QList<DownloadItem> stored = store({entry(QStringLiteral("clip"), DownloadStatus::failed)});
    DownloadTempFolder::prepare(downloadFolder());
    const QString unfinished = DownloadTempFolder::claimRunFolder(downloadFolder(), stored[0]);
    file(QStringLiteral("clip.mp4.part"), unfinished);

    const test_support::FailedListing failing(DownloadTempFolder::pathFor(downloadFolder()), EIO);
    EXPECT_FALSE(await(actions.deleteItem(stored[0], false)));
    EXPECT_GT(failing.failures(), 0);
    EXPECT_TRUE(QFileInfo::exists(unfinished));
    EXPECT_EQ(downloads.count(), 1);
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: Some files could not be removed.")});
}

// A bulk removal whose files cannot be deleted says how many failed, never "0 downloads
// removed."; the entries that failed stay in the list.
TEST_F(LibraryActionsTest, BulkRemovalReportsItsFailuresWithTheirCount) {
    // A main "file" that is a folder with something in it cannot be deleted as a file.
    const QString locked = QFileInfo(file(QStringLiteral("Video/locked/clip.mp4/inside"))).path();
    DownloadItem::Fields f = entry(QStringLiteral("locked"), DownloadStatus::completed).fields();
    f.filePath = locked;
    const QList<DownloadItem> stored = store({DownloadItem(f), entry(QStringLiteral("plain"), DownloadStatus::failed)});

    await(actions.removeAll(stored, true));
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: 1 download removed. 1 download could not be removed.")});
    ASSERT_EQ(downloads.count(), 1);
    EXPECT_EQ(downloads.items().first().title(), QStringLiteral("locked"));
}

// A retry queues the download with its own format, output and extras, over today's settings.
TEST_F(LibraryActionsTest, RetryKeepsTheDownloadsFormatAndChoices) {
    DownloadItem::Fields f = entry(QStringLiteral("song"), DownloadStatus::failed).fields();
    f.formatId = QStringLiteral("251");
    f.downloadType = QStringLiteral("audio");
    f.coverPath = QStringLiteral("/covers/song.jpg");
    const QList<DownloadItem> stored = store({DownloadItem(f), entry(QStringLiteral("old"), DownloadStatus::failed)});

    EXPECT_TRUE(await(actions.retryItem(stored[0])));
    test_support::waitUntil([this] { return runner.lastSettings.has_value(); });
    ASSERT_TRUE(runner.lastSettings);
    EXPECT_EQ(runner.lastSettings->selectedFormatId(), QStringLiteral("251"));
    EXPECT_EQ(runner.lastSettings->downloadType(), QStringLiteral("audio"));
    EXPECT_TRUE(runner.lastSettings->downloadThumbnailEnabled());
    EXPECT_FALSE(runner.lastSettings->downloadSubtitlesEnabled());

    DownloadItem::Fields older = stored[1].fields();
    older.formatId.reset();
    EXPECT_FALSE(await(actions.retryItem(DownloadItem(older))));
    EXPECT_EQ(notices.last(), QStringLiteral("error: This older item has no saved format. Inspect the link again."));
}

// "Retry all" works through the downloads as they were when it was pressed, and a card's Retry can
// land late: a download another press has queued meanwhile is not counted as added to the queue,
// and one that has finished meanwhile is no failure. A single Retry says which of them it met.
TEST_F(LibraryActionsTest, ARetrySaysWhatBecameOfDownloadsQueuedOrFinishedMeanwhile) {
    const QList<DownloadItem> stored = store({entry(QStringLiteral("retried"), DownloadStatus::failed),
                                              entry(QStringLiteral("queued"), DownloadStatus::failed),
                                              entry(QStringLiteral("finished"), DownloadStatus::failed)});
    for (const DownloadItem& meanwhile : {stored[1], stored[2]}) {
        runner.report = nullptr;
        ASSERT_TRUE(await(actions.retryItem(meanwhile, false)));
        ASSERT_TRUE(test_support::waitUntil([this] { return runner.report != nullptr; }));
    }
    DownloadItem::Changes completed;
    completed.status = DownloadStatus::completed;
    completed.progress = 100;
    runner.report(downloads.findById(stored[2].id())->copyWith(completed));
    ASSERT_EQ(downloads.findById(stored[2].id())->status(), DownloadStatus::completed);

    await(actions.retryAll(stored));
    EXPECT_EQ(notices, QStringList{QStringLiteral("success: 1 download added to the queue.")});
    notices.clear();
    await(actions.retryItem(stored[1]));
    await(actions.retryItem(stored[2]));
    EXPECT_EQ(notices, (QStringList{QStringLiteral("info: This download is already in the queue."),
                                    QStringLiteral("info: This download has already finished.")}));
    EXPECT_EQ(downloads.findById(stored[2].id())->status(), DownloadStatus::completed);
}

// "Cancel all" works through the downloads as they were when it was pressed: one that has finished
// meanwhile stays finished, in the list as in the file, and is not counted as cancelled.
TEST_F(LibraryActionsTest, CancelAllCountsOnlyTheDownloadsItStopped) {
    const QList<DownloadItem> stored = store({entry(QStringLiteral("running"), DownloadStatus::failed),
                                              entry(QStringLiteral("finishing"), DownloadStatus::failed)});
    for (const DownloadItem& item : stored) {
        runner.report = nullptr;
        ASSERT_TRUE(await(actions.retryItem(item, false)));
        ASSERT_TRUE(test_support::waitUntil([this] { return runner.report != nullptr; }));
    }
    const QList<DownloadItem> whileRunning{*downloads.findById(stored[0].id()), *downloads.findById(stored[1].id())};
    DownloadItem::Changes completed;
    completed.status = DownloadStatus::completed;
    completed.progress = 100;
    runner.report(downloads.findById(stored[1].id())->copyWith(completed));

    await(actions.cancelAll(whileRunning));
    EXPECT_EQ(notices, QStringList{QStringLiteral("success: 1 active download cancelled.")});
    EXPECT_EQ(downloads.findById(stored[0].id())->status(), DownloadStatus::cancelled);
    EXPECT_EQ(downloads.findById(stored[1].id())->status(), DownloadStatus::completed);
    for (const DownloadItem& row : await(database.getAllDownloads())) {
        EXPECT_EQ(row.status(), row.id() == stored[1].id() ? DownloadStatus::completed : DownloadStatus::cancelled)
            << row.title().toStdString();
    }
}

// A Retry names the file as the download was queued: a "(copy 2)" stays one when the first
// download is no longer in the list. A download stored before the name was kept counts the
// finished downloads of its link and format stored before it.
TEST_F(LibraryActionsTest, RetryNamesTheFileAsTheDownloadWasQueued) {
    const QString plain = DownloadOutputTemplate::afterEarlierDownloads(0);
    const QString copyTwo = DownloadOutputTemplate::afterEarlierDownloads(1);
    DownloadItem::Fields queuedCopy = entry(QStringLiteral("copy"), DownloadStatus::cancelled).fields();
    queuedCopy.outputTemplate = copyTwo;
    const QList<DownloadItem> stored =
        store({entry(QStringLiteral("older"), DownloadStatus::completed),
               entry(QStringLiteral("older"), DownloadStatus::failed),
               entry(QStringLiteral("alone"), DownloadStatus::failed), DownloadItem(queuedCopy)});
    const QList<std::pair<DownloadItem, QString>> cases{{stored[3], copyTwo}, {stored[1], copyTwo}, {stored[2], plain}};
    for (const auto& [item, expected] : cases) {
        runner.lastSettings.reset();
        ASSERT_TRUE(await(actions.retryItem(item, false))) << item.title().toStdString();
        ASSERT_TRUE(test_support::waitUntil([this] { return runner.lastSettings.has_value(); }));
        EXPECT_EQ(runner.lastSettings->outputTemplate(), expected) << item.title().toStdString();
    }
}

// The user's yt-dlp options (a proxy) could not be read in this run: a Retry, of one download or
// many, queues nothing on the defaults that stand in for them and says why. Once the file reads
// again, the Retry runs with the user's proxy.
TEST_F(LibraryActionsTest, ARetryRunsOnlyOnTheUsersOptions) {
    const auto preferences = PreferenceFile::open(appData.path(QStringLiteral("prefs/shared_preferences.json")));
    StorageService::setStore(preferences);
    const auto noPreferences = qScopeGuard([] { StorageService::setStore(nullptr); });
    SettingsStorageService settingsFile;
    await(settingsFile.initialize());
    const QString proxy = QStringLiteral("http://127.0.0.1:9");
    ASSERT_TRUE(await(settingsFile.updateYtDlpSettings(YtDlpSettings().copyWith({.proxy = proxy}))));
    YtDlpSettingsNotifier holder(StorageService::instance(), settingsFile);
    LibraryActions withHolder([this, &holder] {
        LibraryActionContext context = actionContext();
        context.ytDlpSettings = &holder;
        return context;
    });
    recordNotices(withHolder);
    DownloadItem::Fields f = entry(QStringLiteral("song"), DownloadStatus::failed).fields();
    f.formatId = QStringLiteral("251");
    const QList<DownloadItem> stored = store({DownloadItem(f)});
    {
        const test_support::UnreadableFile unreadable(*settingsFile.getSettingsFilePath());
        await(holder.loaded());
        EXPECT_FALSE(await(withHolder.retryItem(stored[0])));
        await(withHolder.retryAll(stored));
    }
    // Told which file could not be read, and why.
    const QString told = QStringLiteral("error: ") + YtDlpSettingsNotifier::unreadSettingsNotice() +
                         QStringLiteral("\nCannot read settings.json: Permission denied");
    EXPECT_EQ(notices, (QStringList{told, told}));
    EXPECT_FALSE(runner.lastSettings.has_value());
    EXPECT_EQ(downloads.items().first().status(), DownloadStatus::failed);

    EXPECT_TRUE(await(withHolder.retryItem(stored[0])));
    ASSERT_TRUE(test_support::waitUntil([this] { return runner.lastSettings.has_value(); }));
    EXPECT_EQ(runner.lastSettings->proxy(), proxy);
}

// Linux has no share sheet: "Share file" puts the file on the clipboard as a file, which other
// programs and file managers paste, and says so; a file that is gone is not offered.
TEST_F(LibraryActionsTest, SharingOffersTheFileOnTheClipboardAndSaysSo) {
    const QString media = file(QStringLiteral("clip.mp4"));
    DownloadItem::Fields f = entry(QStringLiteral("clip"), DownloadStatus::completed).fields();
    f.filePath = media;
    const DownloadItem shared(f);
    f.title = QStringLiteral("gone");
    f.url = QStringLiteral("https://media.example.test/gone");
    f.filePath = appData.path(QStringLiteral("media/gone.mp4"));
    const QList<DownloadItem> stored = store({DownloadItem(f), shared});

    actions.shareFile(QVariant(*stored[1].id()));
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(offered->urls(), QList<QUrl>{QUrl::fromLocalFile(media)});
    EXPECT_EQ(
        notices,
        QStringList{QStringLiteral("info: The file is on the clipboard: paste it into another program to share it.")});

    notices.clear();
    actions.shareFile(QVariant(*stored[0].id()));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(media)});
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: This file is no longer available.")});
}

}  // namespace
