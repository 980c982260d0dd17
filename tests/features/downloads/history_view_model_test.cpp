#include "library_fixture.h"

#include "features/downloads/download_library_rows.h"
#include "services/download_path/download_temp_folder.h"
#include "support/freed_memory.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>

namespace {

using test_support::await;
using namespace DownloadLibrary;

class HistoryViewModelTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        QObject::connect(&viewModel, &HistoryViewModel::notice,
                [this](const QString& message, const QString&, const QString& kind) { notices << kind + ": " + message; });
    }

    // Connects the view model once the list holds its items.
    void open() { connectViewModel(viewModel); }

    HistoryViewModel viewModel;
    QStringList notices;
};

// Removing with "Delete files from the device" deletes the main file, the cover, the subtitles,
// the related files that exist, each once, and the unfinished files the download left; a path
// that names nothing is no error. Without it, every file stays.
TEST_F(HistoryViewModelTest, RemovalDeletesFilesOnlyWhenAskedAndEachOnce) {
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
    const QString unfinished = DownloadTempFolder::runFolderFor(downloadFolder(), *stored[1].id());
    file(QStringLiteral("clip.f137.mp4.part-Frag3"), unfinished);
    open();

    EXPECT_TRUE(await(viewModel.deleteItem(stored[0], false)));
    EXPECT_TRUE(QFile::exists(media) && QFile::exists(cover) && QFile::exists(subtitle));
    EXPECT_TRUE(await(viewModel.deleteItem(stored[1], true)));
    EXPECT_FALSE(QFile::exists(media) || QFile::exists(cover) || QFile::exists(subtitle));
    EXPECT_FALSE(QFileInfo::exists(unfinished));
    EXPECT_EQ(downloads.count(), 0);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
}

// A download names its files as its run reported them. Only files in the folders a run writes
// to (Video, Audio, Subtitle, Cover of a download folder) are deleted: a path elsewhere, one that
// climbs out with "..", one through a link that leads out, and a file beside those folders all
// stay. The entry goes, and the user learns that files were left.
TEST_F(HistoryViewModelTest, RemovalDeletesNothingOutsideTheDownloadFolders) {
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
    open();

    EXPECT_TRUE(await(viewModel.deleteItem(stored[0], true)));
    for (const QString& kept : {outside, secret, above, beside}) {
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    }
    EXPECT_FALSE(QFile::exists(media) || QFile::exists(subtitle)) << "a file inside the download folder stays";
    EXPECT_EQ(downloads.count(), 0);
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: Some files could not be removed.")});
}

// A bulk removal whose files cannot be deleted says how many failed, never "0 downloads
// removed."; the entries that failed stay in the list.
TEST_F(HistoryViewModelTest, BulkRemovalReportsItsFailuresWithTheirCount) {
    // A main "file" that is a folder with something in it cannot be deleted as a file.
    const QString locked = QFileInfo(file(QStringLiteral("Video/locked/clip.mp4/inside"))).path();
    DownloadItem::Fields f = entry(QStringLiteral("locked"), DownloadStatus::completed).fields();
    f.filePath = locked;
    const QList<DownloadItem> stored = store({DownloadItem(f), entry(QStringLiteral("plain"), DownloadStatus::failed)});
    open();
    viewModel.toggleSelection(*stored[0].id());
    viewModel.toggleSelection(*stored[1].id());
    EXPECT_EQ(viewModel.selectedCount(), 2);

    await(viewModel.removeSelection(true));
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: 1 download removed. 1 download could not be removed.")});
    ASSERT_EQ(downloads.count(), 1);
    EXPECT_EQ(downloads.items().first().title(), QStringLiteral("locked"));
    EXPECT_FALSE(viewModel.selecting());
}

// A retry queues the download with its own format, output and extras, over today's settings.
TEST_F(HistoryViewModelTest, RetryKeepsTheDownloadsFormatAndChoices) {
    DownloadItem::Fields f = entry(QStringLiteral("song"), DownloadStatus::failed).fields();
    f.formatId = QStringLiteral("251");
    f.downloadType = QStringLiteral("audio");
    f.coverPath = QStringLiteral("/covers/song.jpg");
    const QList<DownloadItem> stored = store({DownloadItem(f), entry(QStringLiteral("old"), DownloadStatus::failed)});
    open();

    EXPECT_TRUE(await(viewModel.retryItem(stored[0])));
    test_support::waitUntil([this] { return runner.lastSettings.has_value(); });
    ASSERT_TRUE(runner.lastSettings);
    EXPECT_EQ(runner.lastSettings->selectedFormatId(), QStringLiteral("251"));
    EXPECT_EQ(runner.lastSettings->downloadType(), QStringLiteral("audio"));
    EXPECT_TRUE(runner.lastSettings->downloadThumbnailEnabled());
    EXPECT_FALSE(runner.lastSettings->downloadSubtitlesEnabled());

    DownloadItem::Fields older = stored[1].fields();
    older.formatId.reset();
    EXPECT_FALSE(await(viewModel.retryItem(DownloadItem(older))));
    EXPECT_EQ(notices.last(), QStringLiteral("error: This older item has no saved format. Inspect the link again."));
}

// Bulk retry and cancel count only the items they apply to and leave selection mode; one that
// partly fails says what it did and what failed.
TEST_F(HistoryViewModelTest, BulkActionsCountWhatTheyDidAndWhatFailed) {
    DownloadItem::Fields older = entry(QStringLiteral("older"), DownloadStatus::failed).fields();
    older.formatId.reset();
    const QList<DownloadItem> stored =
        store({entry(QStringLiteral("done"), DownloadStatus::completed), entry(QStringLiteral("broken"), DownloadStatus::failed),
               DownloadItem(older), entry(QStringLiteral("stopped"), DownloadStatus::cancelled)});
    open();
    viewModel.toggleSelection(*stored[0].id());
    await(viewModel.cancelSelection());
    viewModel.toggleSelection(*stored[0].id());
    viewModel.toggleSelection(*stored[1].id());
    await(viewModel.retrySelection());
    EXPECT_FALSE(viewModel.selecting());
    // The older download has no saved format to retry with.
    viewModel.toggleSelection(*stored[2].id());
    viewModel.toggleSelection(*stored[3].id());
    await(viewModel.retrySelection());
    EXPECT_EQ(notices, (QStringList{QStringLiteral("info: No selected download is active."),
                                    QStringLiteral("success: 1 download added to the queue."),
                                    QStringLiteral("error: 1 download added to the queue. 1 download could not be queued.")}));
}

// A bulk action, or clearing the library, goes on to its last item when the page goes meanwhile
// (switching pages while a running download is being cancelled), without touching the page.
TEST_F(HistoryViewModelTest, BulkActionsGoOnToTheEndWithoutThePage) {
    using Action = std::function<QCoro::Task<>(HistoryViewModel&)>;
    // Each action with the state it leaves every item in; none: the item is gone.
    const QList<std::pair<Action, std::optional<DownloadStatus>>> actions{
        {[](HistoryViewModel& page) { return page.cancelSelection(); }, DownloadStatus::cancelled},
        {[](HistoryViewModel& page) { return page.removeSelection(false); }, std::nullopt},
        {[](HistoryViewModel& page) { return page.clear(false, false); }, std::nullopt},
    };
    for (const auto& [action, outcome] : actions) {
        const QList<DownloadItem> stored = store({entry(QStringLiteral("a"), DownloadStatus::downloading),
                                                  entry(QStringLiteral("b"), DownloadStatus::downloading),
                                                  entry(QStringLiteral("c"), DownloadStatus::pending)});
        auto page = std::make_unique<HistoryViewModel>();
        connectViewModel(*page);
        for (const DownloadItem& item : stored) {
            page->toggleSelection(*item.id());
        }
        QCoro::Task<> running = action(*page);
        test_support::destroyAndPoison(page);
        ASSERT_TRUE(test_support::waitUntil([&] {
            return std::all_of(stored.cbegin(), stored.cend(), [&](const DownloadItem& item) {
                const auto listed = std::find_if(downloads.items().cbegin(), downloads.items().cend(),
                                                 [&](const DownloadItem& candidate) { return candidate.id() == item.id(); });
                const bool gone = listed == downloads.items().cend();
                return outcome ? !gone && listed->status() == *outcome : gone;
            });
        }));
        await(std::move(running));
        await(downloads.loadDownloads());
        for (const DownloadItem& item : downloads.items()) {
            await(downloads.deleteDownload(*item.id()));
        }
    }
}

// The "Delete files from the device" box starts ticked when a download has a main file, for one
// download and for a selection; nothing stored presets it.
TEST_F(HistoryViewModelTest, DeleteBoxStartsTickedWhenADownloadHasAFile) {
    DownloadItem::Fields f = entry(QStringLiteral("file"), DownloadStatus::completed).fields();
    f.filePath = QStringLiteral("/media/file.mp4");
    const QList<DownloadItem> stored = store({DownloadItem(f), entry(QStringLiteral("bare"), DownloadStatus::failed)});
    open();
    EXPECT_TRUE(viewModel.deleteFilesByDefault({*stored[0].id()}));
    EXPECT_FALSE(viewModel.deleteFilesByDefault({*stored[1].id()}));
    EXPECT_TRUE(viewModel.deleteFilesByDefault({*stored[1].id(), *stored[0].id()}));
}

// The flattened rows: headings with their counts, then cards; a progress line redraws the one
// row that shows its item; two columns pair the cards of one group.
TEST_F(HistoryViewModelTest, RowsFollowTheListRowByRow) {
    // Noon of a fixed day: the headings do not depend on the hour the test runs at.
    const QDateTime now(QDate(2026, 6, 14), QTime(12, 0));
    HistoryViewModel library([now] { return now; });
    const QList<DownloadItem> stored = store({entry(QStringLiteral("old"), DownloadStatus::completed, now.addDays(-40)),
                                              entry(QStringLiteral("a"), DownloadStatus::completed, now.addSecs(-60)),
                                              entry(QStringLiteral("b"), DownloadStatus::failed, now.addSecs(-30))});
    connectViewModel(library);
    DownloadLibraryRows& rows = *library.rows();
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto kinds = [&rows] {
        QStringList seen;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex at = rows.index(row);
            seen << (at.data(DownloadLibraryRows::KindRole) == QStringLiteral("heading")
                         ? at.data(DownloadLibraryRows::GroupLabelRole).toString() + QStringLiteral(" ") +
                               at.data(DownloadLibraryRows::GroupCountRole).toString()
                         : at.data(DownloadLibraryRows::FirstRole).toMap().value(QStringLiteral("title")).toString());
        }
        return seen;
    };
    EXPECT_EQ(kinds(), (QStringList{"Today 2", "b", "a", "Older 1", "old"}));

    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    await(library.retryItem(stored[2], false));
    test_support::waitUntil([this] { return bool(runner.report); });
    changed.clear();
    runner.report(downloads.items().first().copyWith(
        {.status = DownloadStatus::downloading, .progress = 42.6, .currentPhase = QStringLiteral("Fetching video")}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(rows.index(1).data(DownloadLibraryRows::FirstRole).toMap().value(QStringLiteral("statusDetail")),
              QStringLiteral(" · 43% · Fetching video"));
    EXPECT_EQ(inserted.count(), 0);

    rows.setColumns(2);
    EXPECT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.index(1).data(DownloadLibraryRows::SecondRole).toMap().value(QStringLiteral("title")), QStringLiteral("a"));
    EXPECT_FALSE(rows.index(3).data(DownloadLibraryRows::SecondRole).isValid());
}

// Searching narrows the shown items by title, link, format label, quality or file type, case
// and surrounding blanks ignored; "Reset view" brings every item back.
TEST_F(HistoryViewModelTest, SearchAndFiltersNarrowTheViewAndResetBringsItBack) {
    DownloadItem::Fields f = entry(QStringLiteral("Concert"), DownloadStatus::completed).fields();
    f.fileExtension = QStringLiteral("mp4");
    f.coverPath = QStringLiteral("/c.jpg");
    store({DownloadItem(f), entry(QStringLiteral("Podcast"), DownloadStatus::failed)});
    open();
    viewModel.setSearchText(QStringLiteral("  MP4 "));
    EXPECT_EQ(viewModel.resultText(), QStringLiteral("1 result"));
    viewModel.setSearchText(QStringLiteral("nothing at all"));
    EXPECT_EQ(viewModel.emptyState(), QStringLiteral("noMatch"));
    EXPECT_EQ(viewModel.resultText(), QStringLiteral("0 results"));
    viewModel.resetFilters();
    viewModel.applyFilters(0, 0, static_cast<int>(ArtifactFilter::cover));
    EXPECT_EQ(viewModel.resultCount(), 1);
    EXPECT_EQ(viewModel.activeFilterCount(), 1);
    viewModel.setStatusFilter(static_cast<int>(StatusFilter::attention));
    EXPECT_EQ(viewModel.resultCount(), 0);
    viewModel.resetFilters();
    EXPECT_EQ(viewModel.resultCount(), 2);
    EXPECT_EQ(viewModel.overviewLine(), QStringLiteral("1 ready · 0 active"));
    EXPECT_EQ(viewModel.totalsLine(), QStringLiteral("2 total · 0 B · 1 need attention"));
}

// Linux has no share sheet: "Share file" puts the file on the clipboard as a file, which other
// programs and file managers paste, and says so; a file that is gone is not offered.
TEST_F(HistoryViewModelTest, SharingOffersTheFileOnTheClipboardAndSaysSo) {
    const QString media = file(QStringLiteral("clip.mp4"));
    DownloadItem::Fields f = entry(QStringLiteral("clip"), DownloadStatus::completed).fields();
    f.filePath = media;
    const DownloadItem shared(f);
    f.title = QStringLiteral("gone");
    f.url = QStringLiteral("https://media.example.test/gone");
    f.filePath = appData.path(QStringLiteral("media/gone.mp4"));
    const QList<DownloadItem> stored = store({DownloadItem(f), shared});
    open();

    viewModel.shareFile(QVariant(*stored[1].id()));
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(offered->urls(), QList<QUrl>{QUrl::fromLocalFile(media)});
    EXPECT_EQ(notices, QStringList{QStringLiteral("info: The file is on the clipboard: paste it into another program to share it.")});

    notices.clear();
    viewModel.shareFile(QVariant(*stored[0].id()));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(media)});
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: This file is no longer available.")});
}

}  // namespace
