/*
 * Plays downloads through a notifier and checks the signals, rows and tallies that reach a list
 * model and the sorted, filtered proxy on top of it. Rows are first written straight to the
 * database file, then the notifier loads them, and from there the test acts as the download engine
 * by calling the update callback that a queued or retried item hands to its stub runner. Signal
 * spies record what the two models announce, and helpers turn that into row numbers and titles to
 * compare. The order of calls matters: rows are stored before the notifier is built, and the
 * callback can be used only after a wait has seen it arrive. State carries over from step to step
 * within a test, so an expected value often rests on the changes above it.
 */
#include "state/download_list_model.h"

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "services/database/sql_rows.h"
#include "state/download_list_proxy_model.h"
#include "state/download_sort.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;
using Filter = DownloadListProxyModel::StatusFilter;
using Model = DownloadListModel;

// An engine that starts nothing: it hands the queue's update callback to the test, which plays
// the engine's progress lines and status changes through it.
class HandOverRunner : public DownloadRunner {
public:
    // Empty until the queue starts a turn, so the tests wait for it to be set as the sign that a
    // run has begun. A later run overwrites it.
    UpdateCallback report;
    QCoro::Task<> initialize() override { co_return; }
    // Finishes as soon as it has kept the callback, so the progress lines a test reports arrive
    // after this task has already completed.
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback onUpdate, YtDlpSettings) override {
        report = std::move(onUpdate);
        co_return;
    }
    QCoro::Task<> cancelDownload(qint64) override { co_return; }
};

// Makes a record without an id; the tests read ids back from the loaded list. The title is also
// the end of the URL, so a search that matches the title matches the URL too. The host part is
// searched as well: the letter "a" is in "media.example.test" and therefore matches any entry made
// here.
DownloadItem libraryEntry(const QString& title, qint64 createdAt, std::optional<qint64> size, DownloadStatus status) {
    DownloadItem::Fields fields;
    fields.url = QStringLiteral("https://media.example.test/") + title;
    fields.title = title;
    fields.createdAt = QDateTime::fromMSecsSinceEpoch(createdAt);
    fields.fileSize = size;
    fields.status = status;
    return DownloadItem(fields);
}

// The list's tally as all, active, completed and bytes, so that a failure prints it.
std::array<qint64, 4> tallyOf(const Model& model) {
    const Model::Tally tally = model.tally();
    return {tally.all, tally.active, tally.completed, tally.totalBytes};
}

// Goes through the public model interface alone, so the same helper reads the list and the proxy,
// in the order each one shows.
QStringList shownTitles(const QAbstractItemModel& model) {
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row) {
        titles << model.index(row, 0).data(Model::TitleRole).toString();
    }
    return titles;
}

// The rows a dataChanged spy saw, and whether each named exactly `roles`.
struct ChangedRows {
    // Rows in the order of the signals, with repeats kept: three changes of row 0 give 0, 0, 0.
    QList<int> rows;
    // Stays true when the spy saw no signal at all, so a check of it means something only next to
    // a check of the rows.
    bool allNamed = true;
};

// Spreads each signal's range from its first to its last index into single rows. The indexes are
// plain ones, so they keep the row they had when the signal was sent, even if the row moves later.
// The roles are compared as lists, so their order counts as well as their content.
ChangedRows changedRows(const QSignalSpy& spy, const QList<int>& roles) {
    ChangedRows seen;
    for (const QList<QVariant>& signal : spy) {
        const int first = signal.at(0).value<QModelIndex>().row();
        const int last = signal.at(1).value<QModelIndex>().row();
        for (int row = first; row <= last; ++row) {
            seen.rows << row;
        }
        seen.allNamed = seen.allNamed && signal.at(2).value<QList<int>>() == roles;
    }
    return seen;
}

// The fixture wires the real notifier, list model and proxy together around a stub engine, with a
// model tester on both models from the start, before any row is loaded.
class DownloadListTest : public ::testing::Test {
protected:
    void SetUp() override { await(DatabaseService::initialize()); }
    void TearDown() override { await(database.close()); }

    // Puts rows straight into the file in one go, as an earlier run left them.
    void storeRows(const QList<DownloadItem>& rows) {
        // The service has to open the database first: the second connection below is opened
        // without the create flag and would throw if the file were not there yet.
        await(database.database());
        SQLite::Database file(
            (appData.appData() + QStringLiteral("/KovraDownloader/kovra_downloader.db")).toStdString(),
            SQLite::OPEN_READWRITE);
        // Waits up to five seconds for a lock the service's own connection may hold, instead of
        // failing at once.
        file.setBusyTimeout(5000);
        // One transaction keeps the 10,000-row test from paying for a commit per row, and rolls
        // everything back if an insert throws.
        SQLite::Transaction transaction(file);
        // The columns come from the first row's map and the other rows are bound to the same
        // statement, so the list must not be empty.
        SQLite::Statement insert(file, SqlRows::insertStatement("downloads", rows.first().toMap(), false));
        for (const DownloadItem& row : rows) {
            SqlRows::bind(insert, row.toMap());
            insert.exec();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            insert.reset();
        }
        transaction.commit();
    }

    // Returns a copy of the first item with this title, so titles must be unique in a test that
    // uses it, and a copy taken before an update does not show that update. A missing title fails
    // the test but does not stop it.
    DownloadItem listedItem(const QString& title) const {
        for (const DownloadItem& entry : notifier.items()) {
            if (entry.title() == title) {
                return entry;
            }
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        return {};
    }

    // The members are built in this order and destroyed in reverse. The notifier refers to the
    // four members above it, the list model to the notifier, and the proxy to the list model and
    // the order, so none of them may be moved above what it refers to.
    TempAppData appData;
    DatabaseService database{0ms};
    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{[this] { return appData.path("cache"); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    HandOverRunner runner;
    DownloadsNotifier notifier{authIssues, runner, database, thumbnails};
    DownloadSortNotifier order;
    DownloadListModel model{notifier};
    DownloadListProxyModel library{model, order};
    // Each breach of the model rules ends the test program with the tester's message.
    QAbstractItemModelTester modelRules{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester libraryRules{&library, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// One long run in which each section starts from the rows, order and filter the section before it
// left behind.
TEST_F(DownloadListTest, FollowsTheListRowByRowThroughAQueuedDownload) {
    storeRows({libraryEntry("Alpha", 1000, 300, DownloadStatus::completed),
               libraryEntry("beta", 2000, 100, DownloadStatus::failed),
               libraryEntry("Gamma", 3000, std::nullopt, DownloadStatus::completed)});
    await(notifier.build());
    // The rows were stored oldest first and come back newest first: 3000, 2000, 1000.
    EXPECT_EQ(shownTitles(model), (QStringList{"Gamma", "beta", "Alpha"}));
    EXPECT_EQ(shownTitles(library), (QStringList{"Gamma", "beta", "Alpha"}));
    const QModelIndex gamma = library.index(0, 0);
    EXPECT_EQ(gamma.data(Model::StatusRole).metaType(), QMetaType::fromType<DownloadStatus>());
    EXPECT_EQ(gamma.data(Model::StatusRole).value<DownloadStatus>(), DownloadStatus::completed);
    // A size that is not known gives an invalid variant, not 0, so a view can tell the two apart.
    EXPECT_FALSE(gamma.data(Model::FileSizeRole).isValid());
    EXPECT_EQ(gamma.data(Model::ErrorMessageRole).toString(), QString());
    EXPECT_EQ(library.roleNames(), model.roleNames());
    EXPECT_EQ(model.roleNames().value(Model::StatusRole), "status");
    // Three rows, none active, two completed, and 300 + 100 bytes: the failed beta's size counts,
    // and Gamma without a size adds nothing.
    EXPECT_EQ(tallyOf(model), (std::array<qint64, 4>{3, 0, 2, 400}));
    EXPECT_EQ(model.tally().attention(), 1);
    QSignalSpy tallies(&model, &Model::tallyChanged);

    // A queued download is one new row in front.
    QSignalSpy listInserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy libraryInserted(&library, &QAbstractItemModel::rowsInserted);
    await(
        notifier.enqueueDownload(libraryEntry("Delta", 4000, std::nullopt, DownloadStatus::pending), YtDlpSettings()));
    ASSERT_EQ(listInserted.count(), 1);
    EXPECT_EQ(listInserted.first().at(1).toInt(), 0);
    ASSERT_EQ(libraryInserted.count(), 1);
    EXPECT_EQ(libraryInserted.first().at(1).toInt(), 0);
    // Once the callback is here the item's turn has begun, which is why its status below is
    // processing and it counts as active.
    ASSERT_TRUE(waitUntil([&] { return bool(runner.report); }));
    EXPECT_EQ(library.index(0, 0).data(Model::StatusRole).value<DownloadStatus>(), DownloadStatus::processing);
    EXPECT_EQ(tallyOf(model), (std::array<qint64, 4>{4, 1, 2, 400}));
    // Drops what the queueing itself announced, so that the count after the progress lines is
    // theirs alone.
    tallies.clear();

    // Each progress line is one changed row that names the progress only.
    QSignalSpy listChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy libraryChanged(&library, &QAbstractItemModel::dataChanged);
    DownloadItem delta = listedItem("Delta");
    for (const double progress : {10.0, 20.5, 30.0}) {
        delta = delta.copyWith({.progress = progress});
        runner.report(delta);
    }
    EXPECT_EQ(changedRows(listChanged, {Model::ProgressRole}).rows, (QList<int>{0, 0, 0}));
    EXPECT_TRUE(changedRows(listChanged, {Model::ProgressRole}).allNamed);
    EXPECT_EQ(changedRows(libraryChanged, {Model::ProgressRole}).rows, (QList<int>{0, 0, 0}));
    EXPECT_TRUE(changedRows(libraryChanged, {Model::ProgressRole}).allNamed);
    EXPECT_EQ(library.index(0, 0).data(Model::ProgressRole).toDouble(), 30.0);
    EXPECT_EQ(tallies.count(), 0);

    // Another order is one layout change; a kept index follows its item. Ties keep the list's order.
    QSignalSpy layouts(&library, &QAbstractItemModel::layoutChanged);
    // The persistent index is the one kind of index a model must keep up to date through a layout
    // change, so it shows whether the proxy remaps its rows properly.
    const QPersistentModelIndex kept = library.index(2, 0);  // beta, behind Delta and Gamma
    order.setState(DownloadSortBy::sizeLargest);
    EXPECT_EQ(layouts.count(), 1);
    // Alpha has 300 bytes and beta 100; Delta and Gamma have no size, come last and stay in the
    // list's order. That takes beta from row 2 to row 1.
    EXPECT_EQ(shownTitles(library), (QStringList{"Alpha", "beta", "Delta", "Gamma"}));
    EXPECT_EQ(kept.row(), 1);
    EXPECT_EQ(kept.data(Model::TitleRole).toString(), QStringLiteral("beta"));

    // The run ends with a size: its row moves to its place in the library, and stays put in the list.
    QSignalSpy listMoved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy libraryMoved(&library, &QAbstractItemModel::rowsMoved);
    listChanged.clear();
    libraryChanged.clear();
    // 200 bytes puts Delta between Alpha's 300 and beta's 100, so it moves from row 2 to row 1 in
    // the proxy, while the list, which does not sort by size, keeps it at row 0.
    delta = delta.copyWith({.status = DownloadStatus::completed, .fileSize = 200, .progress = 100});
    runner.report(delta);
    EXPECT_EQ(listMoved.count(), 0);
    ASSERT_EQ(libraryMoved.count(), 1);
    EXPECT_EQ(libraryMoved.first().at(1).toInt(), 2);
    // The fifth argument of rowsMoved is the row before which the moved one is put: here row 1, in
    // front of beta.
    EXPECT_EQ(libraryMoved.first().at(4).toInt(), 1);
    EXPECT_EQ(shownTitles(library), (QStringList{"Alpha", "Delta", "beta", "Gamma"}));
    // The order must be the one in which the model names the changed roles, as the lists are
    // compared element by element.
    const QList<int> finished{Model::StatusRole, Model::ProgressRole, Model::FileSizeRole};
    EXPECT_EQ(changedRows(listChanged, finished).rows, QList<int>{0});
    EXPECT_TRUE(changedRows(listChanged, finished).allNamed);
    // The change is announced at row 1, Delta's new place, not at row 2 where it was before the
    // move.
    EXPECT_EQ(changedRows(libraryChanged, finished).rows, QList<int>{1});
    EXPECT_EQ(layouts.count(), 1);
    // Status and size changed together, yet the tally is announced once: one fewer active, one
    // more completed, 200 more bytes.
    EXPECT_EQ(tallies.count(), 1);
    EXPECT_EQ(tallyOf(model), (std::array<qint64, 4>{4, 0, 3, 600}));

    // Filters: the status chips and the search (trimmed, any letter case).
    library.setStatusFilter(Filter::attention);
    EXPECT_EQ(shownTitles(library), QStringList{"beta"});
    library.setStatusFilter(Filter::all);
    library.setSearchText(QStringLiteral("  ALP "));
    EXPECT_EQ(shownTitles(library), QStringList{"Alpha"});
    library.setSearchText(QString());
    library.setStatusFilter(Filter::completed);
    EXPECT_EQ(shownTitles(library), (QStringList{"Alpha", "Delta", "Gamma"}));

    // A status change takes its row out of a view that no longer wants it.
    QSignalSpy libraryRemoved(&library, &QAbstractItemModel::rowsRemoved);
    await(notifier.updateDownload(listedItem("Delta").copyWith({.status = DownloadStatus::failed})));
    ASSERT_EQ(libraryRemoved.count(), 1);
    EXPECT_EQ(libraryRemoved.first().at(1).toInt(), 1);
    EXPECT_EQ(shownTitles(library), (QStringList{"Alpha", "Gamma"}));
    // Delta leaves the completed count but keeps its 200 bytes in the total; with beta it makes
    // two that need attention.
    EXPECT_EQ(tallyOf(model), (std::array<qint64, 4>{4, 0, 2, 600}));
    EXPECT_EQ(model.tally().attention(), 2);

    // A deleted download is one removed row in both.
    QSignalSpy listRemoved(&model, &QAbstractItemModel::rowsRemoved);
    libraryRemoved.clear();
    await(notifier.deleteDownload(*listedItem("Alpha").id()));
    ASSERT_EQ(listRemoved.count(), 1);
    // The list still runs newest first, so Alpha, the oldest, is row 3 there, but row 0 in the
    // proxy, where it is the largest.
    EXPECT_EQ(listRemoved.first().at(1).toInt(), 3);
    ASSERT_EQ(libraryRemoved.count(), 1);
    EXPECT_EQ(libraryRemoved.first().at(1).toInt(), 0);
    EXPECT_EQ(shownTitles(model), (QStringList{"Delta", "Gamma", "beta"}));
    EXPECT_EQ(tallyOf(model), (std::array<qint64, 4>{3, 0, 1, 300}));

    // A reload empties the rows while it loads, then shows what the database holds.
    QSignalSpy listResets(&model, &QAbstractItemModel::modelReset);
    await(notifier.loadDownloads());
    // One reset for the emptied list and one for the loaded rows.
    EXPECT_EQ(listResets.count(), 2);
    EXPECT_EQ(shownTitles(model), (QStringList{"Delta", "Gamma", "beta"}));
    // The completed filter outlives the resets, and Delta was stored as failed, so Gamma alone
    // passes.
    EXPECT_EQ(shownTitles(library), QStringList{"Gamma"});
    EXPECT_EQ(library.count(), 1);
    EXPECT_EQ(tallyOf(model), (std::array<qint64, 4>{3, 0, 1, 300}));
}

// QML names the statuses, orders and filters (through their enumerations' names, as their
// values start with a small letter), and a status role compares equal to its name.
TEST_F(DownloadListTest, QmlReadsStatusesOrdersAndFiltersByName) {
    storeRows({libraryEntry("Done", 1000, 1, DownloadStatus::completed)});
    await(notifier.build());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(TAVRANE_BINARY_DIR "/data/qml"));
    // The engine does not take ownership of the proxy; being local to the test, it is gone before
    // the fixture's members are.
    engine.rootContext()->setContextProperty(QStringLiteral("library"), &library);
    QQmlComponent component(&engine);
    // The role's number is pasted into the source because data() takes an integer role. The strict
    // comparison converts nothing, so it holds only if the role reaches QML as a value of the same
    // kind as the enumeration's.
    component.setData(
        QByteArrayLiteral("import QtQml\nimport Tavrane.App\nQtObject {\n"
                          "  property var names: [DownloadStatus.DownloadStatus.completed,\n"
                          "    DownloadSortBy.DownloadSortBy.titleAZ, DownloadLibrary.StatusFilter.attention]\n"
                          "  property bool statusRoleIsNamed: library.data(library.index(0, 0), ") +
            QByteArray::number(Model::StatusRole) +
            QByteArrayLiteral(") === DownloadStatus.DownloadStatus.completed\n}\n"),
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    // These are the enumerators' numeric values, so reordering one of the enumerations breaks this
    // line.
    EXPECT_EQ(object->property("names").toList(), (QVariantList{3, 2, 3}));
    EXPECT_TRUE(object->property("statusRoleIsNamed").toBool());
}

// Every order and filter, reached one change after another, shows what a sorted and filtered
// copy of the list holds.
TEST_F(DownloadListTest, EveryOrderAndFilterAgreesWithASortedCopy) {
    QList<DownloadItem> rows;
    const QStringList words{"Apple", "banana", "Cherry", "apple pie", "Éclair", "date"};
    for (int n = 0; n < 60; ++n) {
        // Since 5 and 6 share no factor, six rows in a row cover all six statuses: indexes 0, 5,
        // 4, 3, 2, 1.
        const DownloadStatus status = kAllDownloadStatuses[static_cast<std::size_t>((n * 5) % 6)];
        // Every fourth row has no size; the others fall between 0 and 10, so many tie. Row 1 gets
        // 4, row 2 gets 8, and row 11 gets a real 0, which is not the same as no size.
        const std::optional<qint64> size = n % 4 == 0 ? std::nullopt : std::optional<qint64>((n * 37) % 11);
        // Sixty rows share 17 creation times, 1000 to 1016, and titles repeat as well, so the
        // result also depends on how ties are ordered.
        rows << libraryEntry(words[n % words.size()] + QString::number(n % 3), 1000 + (n * 13) % 17, size, status);
    }
    storeRows(rows);
    await(notifier.build());

    // The reference answer: sorts a fresh copy of the list in one go and filters it by rules
    // spelled out here rather than taken from the proxy, which reaches the same state by steps.
    const auto expected = [this](DownloadSortBy by, Filter filter, const QString& search) {
        QStringList titles;
        for (const DownloadItem& entry : sortDownloads(notifier.items(), by)) {
            const DownloadStatus status = entry.status();
            const bool active = status == DownloadStatus::pending || status == DownloadStatus::processing ||
                                status == DownloadStatus::downloading;
            const bool attention = status == DownloadStatus::failed || status == DownloadStatus::cancelled;
            const bool statusPasses = filter == Filter::all || (filter == Filter::active && active) ||
                                      (filter == Filter::completed && status == DownloadStatus::completed) ||
                                      (filter == Filter::attention && attention);
            const QString needle = search.trimmed().toLower();
            // An empty search text is contained in any string, so it lets every row through.
            if (statusPasses && (entry.title().toLower().contains(needle) || entry.url().toLower().contains(needle))) {
                titles << entry.title();
            }
        }
        return titles;
    };
    struct Step {
        DownloadSortBy by;
        Filter filter;
        const char* search;
    };
    // The proxy is not reset between steps, so each one starts from the order, filter and search
    // of the one before. Going from the third to the fourth loosens the filter and narrows the
    // search under an unchanged order.
    const Step steps[] = {
        {DownloadSortBy::titleAZ, Filter::all, ""},
        {DownloadSortBy::titleAZ, Filter::attention, ""},
        {DownloadSortBy::sizeSmallest, Filter::attention, "a"},
        {DownloadSortBy::sizeSmallest, Filter::all, "apple"},
        {DownloadSortBy::dateOldest, Filter::active, "apple"},
        {DownloadSortBy::dateOldest, Filter::active, ""},
        {DownloadSortBy::titleZA, Filter::completed, "É"},
        {DownloadSortBy::sizeLargest, Filter::all, "1"},
        {DownloadSortBy::dateNewest, Filter::all, ""},
    };
    for (const Step& step : steps) {
        order.setState(step.by);
        library.setStatusFilter(step.filter);
        library.setSearchText(QString::fromUtf8(step.search));
        EXPECT_EQ(shownTitles(library), expected(step.by, step.filter, QString::fromUtf8(step.search)))
            << downloadSortByText(step.by).toStdString() << " / " << static_cast<int>(step.filter) << " / "
            << step.search;
        EXPECT_EQ(library.count(), library.rowCount());
    }
}

// A burst of progress lines for one of 10,000 downloads changes that one row and nothing else.
TEST_F(DownloadListTest, AProgressBurstOverTenThousandDownloadsChangesOneRow) {
    QList<DownloadItem> rows;
    for (int n = 0; n < 10000; ++n) {
        // 7919 shares no factor with 10,000, so the numbers in the titles are all different but
        // scrambled, and title order is unlike the list's. Creation times are one second apart,
        // which makes the list order exact.
        rows << libraryEntry(QStringLiteral("Video %1").arg((n * 7919) % 10000), 1'700'000'000'000 + n * 1000LL,
                             (n * 104729LL) % 50'000'000,
                             n % 7 == 0 ? DownloadStatus::failed : DownloadStatus::completed);
    }
    storeRows(rows);
    await(notifier.build());
    ASSERT_EQ(model.count(), 10000);
    order.setState(DownloadSortBy::titleAZ);
    library.setSearchText(QStringLiteral("video"));

    // The list runs newest first, so row 5008 holds n = 9999 - 5008 = 4991, which is 7 * 713 and
    // hence one of the failed ones.
    const int listRow = 5008;  // a failed download, which a Retry runs
    await(notifier.retryDownload(model.itemAt(listRow), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return bool(runner.report); }));
    // Mapped after the order and search are set; an item the filter hides would give an invalid
    // index with row -1.
    const int shownRow = library.mapFromSource(model.index(listRow)).row();
    ASSERT_GE(shownRow, 0);

    // The spies start after the retry has begun its run, so the row changes of the retry itself
    // are not counted.
    QSignalSpy listChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy libraryChanged(&library, &QAbstractItemModel::dataChanged);
    // Held by pointer because a signal spy is a QObject and can be neither copied nor moved into
    // the vector.
    std::vector<std::unique_ptr<QSignalSpy>> structural;
    for (const QAbstractItemModel* watched :
         {static_cast<const QAbstractItemModel*>(&model), static_cast<const QAbstractItemModel*>(&library)}) {
        structural.push_back(std::make_unique<QSignalSpy>(watched, &QAbstractItemModel::rowsInserted));
        structural.push_back(std::make_unique<QSignalSpy>(watched, &QAbstractItemModel::rowsRemoved));
        structural.push_back(std::make_unique<QSignalSpy>(watched, &QAbstractItemModel::rowsMoved));
        structural.push_back(std::make_unique<QSignalSpy>(watched, &QAbstractItemModel::layoutChanged));
        structural.push_back(std::make_unique<QSignalSpy>(watched, &QAbstractItemModel::modelReset));
    }
    // The model testers walk all rows on every signal, so the burst is kept short.
    DownloadItem running = model.itemAt(listRow);
    // Half a percent per line, from 0.5 to 100, so that each report really changes the progress.
    for (int line = 1; line <= 200; ++line) {
        running = running.copyWith({.progress = line / 2.0});
        runner.report(running);
    }
    const ChangedRows inList = changedRows(listChanged, {Model::ProgressRole});
    // The parentheses matter: this is 200 copies of the row number, while braces would make a list
    // of two numbers.
    EXPECT_EQ(inList.rows, QList<int>(200, listRow));
    EXPECT_TRUE(inList.allNamed);
    const ChangedRows inLibrary = changedRows(libraryChanged, {Model::ProgressRole});
    EXPECT_EQ(inLibrary.rows, QList<int>(200, shownRow));
    EXPECT_TRUE(inLibrary.allNamed);
    for (const auto& spy : structural) {
        EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
    }
    EXPECT_EQ(library.index(shownRow, 0).data(Model::ProgressRole).toDouble(), 100.0);

    // The last line reaches the database.
    await(notifier.stopForAppReset());
    // Read after the stop has been awaited. Looking up the row by its list position relies on the
    // database returning the downloads in the list's order.
    const QList<DownloadItem> stored = await(database.getAllDownloads());
    EXPECT_EQ(stored.at(listRow).progress(), 100.0);
}

// A record keeps its search key through copies that leave the searched fields alone; the engine's
// copy that changes the file type mid-run must not keep the old one.
TEST_F(DownloadListTest, TheSearchFollowsAFileTypeThatChangesMidRun) {
    storeRows({libraryEntry("Older", 1000, 1, DownloadStatus::completed),
               libraryEntry("Clip", 2000, 1, DownloadStatus::failed)});
    await(notifier.build());
    // Gives the record a file type before the run, so there is an old search key that could
    // wrongly survive.
    await(notifier.updateDownload(listedItem("Clip").copyWith({.fileExtension = QStringLiteral("mp4")})));
    await(notifier.retryDownload(listedItem("Clip"), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return bool(runner.report); }));
    library.setSearchText(QStringLiteral("MKV"));
    EXPECT_EQ(shownTitles(library), QStringList{});

    DownloadItem running = listedItem("Clip").copyWith({.fileExtension = QStringLiteral("mkv")});
    runner.report(running);
    EXPECT_EQ(shownTitles(library), QStringList{"Clip"});
    // This copy leaves the file type alone, so the row must still be found by the key made for the
    // copy before it.
    running = running.copyWith({.progress = 40});
    runner.report(running);
    EXPECT_EQ(shownTitles(library), QStringList{"Clip"});
    library.setSearchText(QStringLiteral("mp4"));
    EXPECT_EQ(shownTitles(library), QStringList{});

    // Rows inserted in front and removed keep each row's own key.
    await(notifier.addDownload(libraryEntry("Newest mkv", 3000, 1, DownloadStatus::completed)));
    library.setSearchText(QStringLiteral("mkv"));
    // The new row matches by its title and Clip by its file type. Clip has shifted down by one, so
    // a key tied to a row number would now belong to the wrong item.
    EXPECT_EQ(shownTitles(library), (QStringList{"Newest mkv", "Clip"}));
    await(notifier.deleteDownload(*listedItem("Older").id()));
    EXPECT_EQ(shownTitles(library), (QStringList{"Newest mkv", "Clip"}));
    library.setSearchText(QStringLiteral("older"));
    EXPECT_EQ(shownTitles(library), QStringList{});
}

}  // namespace
