#include "library_fixture.h"

#include "features/downloads/download_library_rows.h"
#include "services/logger/app_logger.h"
#include "services/storage/preference_file.h"
#include "services/storage/storage_service.h"
#include "shared/providers/choice_notifiers.h"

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

// Removing with "Delete files from the device" deletes the main file, the cover, the subtitles
// and the related files that exist, each once; a path that names nothing is no error. Without
// it, every file stays.
TEST_F(HistoryViewModelTest, RemovalDeletesFilesOnlyWhenAskedAndEachOnce) {
    const QString media = file(QStringLiteral("clip.mp4"));
    const QString cover = file(QStringLiteral("clip.jpg"));
    const QString subtitle = file(QStringLiteral("clip.en.vtt"));
    DownloadItem::Fields f = entry(QStringLiteral("clip"), DownloadStatus::completed).fields();
    f.filePath = media;
    f.coverPath = cover;
    f.subtitlePaths = {subtitle, subtitle};
    f.relatedFilePaths = {cover, appData.path(QStringLiteral("media/gone.part"))};
    const DownloadItem withFiles(f);
    f.title = QStringLiteral("kept");
    f.url = QStringLiteral("https://media.example.test/kept");
    const QList<DownloadItem> stored = store({DownloadItem(f), withFiles});
    open();

    EXPECT_TRUE(await(viewModel.deleteItem(stored[0], false)));
    EXPECT_TRUE(QFile::exists(media) && QFile::exists(cover) && QFile::exists(subtitle));
    EXPECT_TRUE(await(viewModel.deleteItem(stored[1], true)));
    EXPECT_FALSE(QFile::exists(media) || QFile::exists(cover) || QFile::exists(subtitle));
    EXPECT_EQ(downloads.count(), 0);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
}

// A bulk removal whose files cannot be deleted says how many failed, never "0 downloads
// removed."; the entries that failed stay in the list.
TEST_F(HistoryViewModelTest, BulkRemovalReportsItsFailuresWithTheirCount) {
    // A main "file" that is a folder with something in it cannot be deleted as a file.
    const QString locked = QFileInfo(file(QStringLiteral("locked/clip.mp4/inside"))).path();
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

// Bulk retry and cancel count only the items they apply to and leave selection mode.
TEST_F(HistoryViewModelTest, BulkActionsCountWhatTheyDid) {
    const QList<DownloadItem> stored =
        store({entry(QStringLiteral("done"), DownloadStatus::completed), entry(QStringLiteral("broken"), DownloadStatus::failed)});
    open();
    viewModel.toggleSelection(*stored[0].id());
    await(viewModel.cancelSelection());
    viewModel.toggleSelection(*stored[0].id());
    viewModel.toggleSelection(*stored[1].id());
    await(viewModel.retrySelection());
    EXPECT_EQ(notices, (QStringList{QStringLiteral("info: No selected download is active."),
                                    QStringLiteral("success: 1 download added to the queue.")}));
    EXPECT_FALSE(viewModel.selecting());
}

// The "Delete files from the device" box starts as the stored delete preference says; while it
// asks, it starts ticked when a download has a main file.
TEST_F(HistoryViewModelTest, DeleteBoxFollowsTheStoredPreference) {
    StorageService::setStore(PreferenceFile::open(appData.path(QStringLiteral("prefs/shared_preferences.json"))));
    DeletePreferenceNotifier preference(StorageService::instance());
    DownloadItem::Fields f = entry(QStringLiteral("file"), DownloadStatus::completed).fields();
    f.filePath = QStringLiteral("/media/file.mp4");
    const QList<DownloadItem> stored = store({DownloadItem(f), entry(QStringLiteral("bare"), DownloadStatus::failed)});
    open();
    viewModel.setDeletePreference(&preference);
    const QVariantList withFile{*stored[0].id()};
    const QVariantList bare{*stored[1].id()};
    EXPECT_TRUE(viewModel.deleteFilesByDefault(withFile));
    EXPECT_FALSE(viewModel.deleteFilesByDefault(bare));
    await(preference.setPreference(DeletePreference::listOnly));
    EXPECT_FALSE(viewModel.deleteFilesByDefault(withFile));
    await(preference.setPreference(DeletePreference::both));
    EXPECT_TRUE(viewModel.deleteFilesByDefault(bare));
    StorageService::setStore(nullptr);
}

// The flattened rows: headings with their counts, then cards; a progress line redraws the one
// row that shows its item; two columns pair the cards of one group.
TEST_F(HistoryViewModelTest, RowsFollowTheListRowByRow) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<DownloadItem> stored = store({entry(QStringLiteral("old"), DownloadStatus::completed, now.addDays(-40)),
                                              entry(QStringLiteral("a"), DownloadStatus::completed, now.addSecs(-60)),
                                              entry(QStringLiteral("b"), DownloadStatus::failed, now.addSecs(-30))});
    open();
    DownloadLibraryRows& rows = *viewModel.rows();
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
    await(viewModel.retryItem(stored[2], false));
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
