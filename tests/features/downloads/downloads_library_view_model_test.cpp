#include "library_fixture.h"

#include "features/downloads/download_library_rows.h"
#include "support/freed_memory.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

using test_support::await;
using namespace DownloadLibrary;

class DownloadsLibraryViewModelTest : public LibraryFixture {
protected:
    // Opens the library once the list holds its items.
    void open() {
        library = openLibrary();
        recordNotices(*library);
    }

    std::unique_ptr<DownloadsLibraryViewModel> library;
};

// Bulk retry and cancel count only the items they apply to and leave selection mode; one that
// partly fails says what it did and what failed.
TEST_F(DownloadsLibraryViewModelTest, BulkActionsCountWhatTheyDidAndWhatFailed) {
    DownloadItem::Fields older = entry(QStringLiteral("older"), DownloadStatus::failed).fields();
    older.formatId.reset();
    const QList<DownloadItem> stored =
        store({entry(QStringLiteral("done"), DownloadStatus::completed),
               entry(QStringLiteral("broken"), DownloadStatus::failed), DownloadItem(older),
               entry(QStringLiteral("stopped"), DownloadStatus::cancelled)});
    open();
    library->toggleSelection(*stored[0].id());
    await(library->cancelSelection());
    library->toggleSelection(*stored[0].id());
    library->toggleSelection(*stored[1].id());
    await(library->retrySelection());
    EXPECT_FALSE(library->selecting());
    // The older download has no saved format to retry with.
    library->toggleSelection(*stored[2].id());
    library->toggleSelection(*stored[3].id());
    await(library->retrySelection());
    EXPECT_EQ(notices,
              (QStringList{QStringLiteral("info: No selected download is active."),
                           QStringLiteral("success: 1 download added to the queue."),
                           QStringLiteral("error: 1 download added to the queue. 1 download could not be queued.")}));
}

// A bulk action, or clearing the library, goes on to its last item when the page goes meanwhile
// (switching pages while a running download is being cancelled), without touching the page.
TEST_F(DownloadsLibraryViewModelTest, BulkActionsGoOnToTheEndWithoutThePage) {
    using Action = std::function<QCoro::Task<>(DownloadsLibraryViewModel&)>;
    // Each action with the state it leaves every item in; none: the item is gone.
    const QList<std::pair<Action, std::optional<DownloadStatus>>> actions{
        {[](DownloadsLibraryViewModel& page) { return page.cancelSelection(); }, DownloadStatus::cancelled},
        {[](DownloadsLibraryViewModel& page) { return page.removeSelection(false); }, std::nullopt},
        {[](DownloadsLibraryViewModel& page) { return page.actions()->clear(false, false); }, std::nullopt},
    };
    for (const auto& [action, outcome] : actions) {
        const QList<DownloadItem> stored = store({entry(QStringLiteral("a"), DownloadStatus::downloading),
                                                  entry(QStringLiteral("b"), DownloadStatus::downloading),
                                                  entry(QStringLiteral("c"), DownloadStatus::pending)});
        std::unique_ptr<DownloadsLibraryViewModel> page = openLibrary();
        for (const DownloadItem& item : stored) {
            page->toggleSelection(*item.id());
        }
        QCoro::Task<> running = action(*page);
        test_support::destroyAndPoison(page);
        ASSERT_TRUE(test_support::waitUntil([&] {
            return std::all_of(stored.cbegin(), stored.cend(), [&](const DownloadItem& item) {
                const auto listed =
                    std::find_if(downloads.items().cbegin(), downloads.items().cend(),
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

// A download removed while it is selected leaves the selection: the count and the ids the bulk
// actions take are those of the downloads still there.
TEST_F(DownloadsLibraryViewModelTest, RemovedDownloadLeavesTheSelection) {
    const QList<DownloadItem> stored = store(
        {entry(QStringLiteral("kept"), DownloadStatus::failed), entry(QStringLiteral("gone"), DownloadStatus::failed)});
    open();
    library->toggleSelection(*stored[0].id());
    library->toggleSelection(*stored[1].id());
    ASSERT_TRUE(await(library->actions()->deleteItem(stored[1], false)));
    EXPECT_EQ(library->selectedCount(), 1);
    EXPECT_EQ(library->selectedIds(), QVariantList{*stored[0].id()});
    EXPECT_TRUE(library->selecting());
}

// The "Delete files from the device" box starts ticked when a download has a main file, for one
// download and for a selection; nothing stored presets it.
TEST_F(DownloadsLibraryViewModelTest, DeleteBoxStartsTickedWhenADownloadHasAFile) {
    DownloadItem::Fields f = entry(QStringLiteral("file"), DownloadStatus::completed).fields();
    f.filePath = QStringLiteral("/media/file.mp4");
    const QList<DownloadItem> stored = store({DownloadItem(f), entry(QStringLiteral("bare"), DownloadStatus::failed)});
    open();
    EXPECT_TRUE(library->deleteFilesByDefault({*stored[0].id()}));
    EXPECT_FALSE(library->deleteFilesByDefault({*stored[1].id()}));
    EXPECT_TRUE(library->deleteFilesByDefault({*stored[1].id(), *stored[0].id()}));
}

// The flattened rows: headings with their counts, then cards; a progress line redraws the one
// row that shows its item; two columns pair the cards of one group.
TEST_F(DownloadsLibraryViewModelTest, RowsFollowTheListRowByRow) {
    // Noon of a fixed day: the headings do not depend on the hour the test runs at.
    const QDateTime now(QDate(2026, 6, 14), QTime(12, 0));
    const QList<DownloadItem> stored = store({entry(QStringLiteral("old"), DownloadStatus::completed, now.addDays(-40)),
                                              entry(QStringLiteral("a"), DownloadStatus::completed, now.addSecs(-60)),
                                              entry(QStringLiteral("b"), DownloadStatus::failed, now.addSecs(-30))});
    library = openLibrary([now] { return now; });
    DownloadLibraryRows& rows = *library->rows();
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
    await(library->actions()->retryItem(stored[2], false));
    test_support::waitUntil([this] { return bool(runner.report); });
    changed.clear();
    runner.report(downloads.items().first().copyWith(
        {.status = DownloadStatus::downloading, .progress = 42.6, .currentPhase = QStringLiteral("Fetching video")}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>().row(), 1);
    const QVariantMap card = rows.index(1).data(DownloadLibraryRows::FirstRole).toMap();
    EXPECT_EQ(card.value(QStringLiteral("progressText")), QStringLiteral("43%"));
    EXPECT_EQ(card.value(QStringLiteral("phase")), QStringLiteral("Fetching video"));
    EXPECT_EQ(inserted.count(), 0);

    rows.setColumns(2);
    EXPECT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.index(1).data(DownloadLibraryRows::SecondRole).toMap().value(QStringLiteral("title")),
              QStringLiteral("a"));
    EXPECT_FALSE(rows.index(3).data(DownloadLibraryRows::SecondRole).isValid());
}

// The page sets its column count before its list first reads the rows: they are then laid out
// in pairs from the start, with the items as they are at that read.
TEST_F(DownloadsLibraryViewModelTest, ColumnsSetBeforeTheFirstReadPairTheCardsOfTheListAsItIsThen) {
    const QDateTime now(QDate(2026, 6, 14), QTime(12, 0));
    store({entry(QStringLiteral("a"), DownloadStatus::completed, now.addSecs(-90)),
           entry(QStringLiteral("b"), DownloadStatus::completed, now.addSecs(-60)),
           entry(QStringLiteral("c"), DownloadStatus::failed, now.addSecs(-30))});
    library = openLibrary([now] { return now; });
    DownloadLibraryRows& rows = *library->rows();
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    rows.setColumns(2);
    library->setSearchText(QStringLiteral("a"));
    library->setSearchText(QString());
    EXPECT_EQ(changed.count(), 0);

    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.index(1).data(DownloadLibraryRows::FirstRole).toMap().value(QStringLiteral("title")),
              QStringLiteral("c"));
    EXPECT_EQ(rows.index(1).data(DownloadLibraryRows::SecondRole).toMap().value(QStringLiteral("title")),
              QStringLiteral("b"));
    EXPECT_EQ(rows.index(2).data(DownloadLibraryRows::FirstRole).toMap().value(QStringLiteral("title")),
              QStringLiteral("a"));
}

// Searching narrows the shown items by title, link, format label, quality or file type, case
// and surrounding blanks ignored; "Reset view" brings every item back.
TEST_F(DownloadsLibraryViewModelTest, SearchAndFiltersNarrowTheViewAndResetBringsItBack) {
    DownloadItem::Fields f = entry(QStringLiteral("Concert"), DownloadStatus::completed).fields();
    f.fileExtension = QStringLiteral("mp4");
    f.coverPath = QStringLiteral("/c.jpg");
    store({DownloadItem(f), entry(QStringLiteral("Podcast"), DownloadStatus::failed)});
    open();
    library->setSearchText(QStringLiteral("  MP4 "));
    EXPECT_EQ(library->resultText(), QStringLiteral("1 result"));
    library->setSearchText(QStringLiteral("nothing at all"));
    EXPECT_EQ(library->emptyState(), QStringLiteral("noMatch"));
    EXPECT_EQ(library->resultText(), QStringLiteral("0 results"));
    library->resetFilters();
    library->applyFilters(0, 0, static_cast<int>(ArtifactFilter::cover));
    EXPECT_EQ(library->resultCount(), 1);
    EXPECT_EQ(library->activeFilterCount(), 1);
    library->setStatusFilter(static_cast<int>(StatusFilter::attention));
    EXPECT_EQ(library->resultCount(), 0);
    library->resetFilters();
    EXPECT_EQ(library->resultCount(), 2);
    EXPECT_EQ(library->overviewLine(), QStringLiteral("1 ready · 0 active"));
    EXPECT_EQ(library->totalsLine(), QStringLiteral("2 total · 0 B · 1 need attention"));
}

// The counts and the total size follow every change of the list while the library is open: a
// download that finishes with its size, one that fails, and one that is deleted.
TEST_F(DownloadsLibraryViewModelTest, CountsFollowEachChangeOfTheList) {
    const QList<DownloadItem> stored = store({entry(QStringLiteral("running"), DownloadStatus::downloading),
                                              entry(QStringLiteral("waiting"), DownloadStatus::pending)});
    open();
    EXPECT_EQ(library->overviewLine(), QStringLiteral("0 ready · 2 active"));
    await(downloads.updateDownload(stored[0].copyWith({.status = DownloadStatus::completed, .fileSize = 2048})));
    EXPECT_EQ(library->overviewLine(), QStringLiteral("1 ready · 1 active"));
    EXPECT_EQ(library->totalsLine(), QStringLiteral("2 total · 2.0 KB"));
    await(downloads.updateDownload(stored[1].copyWith({.status = DownloadStatus::failed})));
    EXPECT_EQ(library->totalsLine(), QStringLiteral("2 total · 2.0 KB · 1 need attention"));
    await(downloads.deleteDownload(*stored[0].id()));
    EXPECT_EQ(library->overviewLine(), QStringLiteral("0 ready · 0 active"));
    EXPECT_EQ(library->totalsLine(), QStringLiteral("1 total · 0 B · 1 need attention"));
}

}  // namespace
