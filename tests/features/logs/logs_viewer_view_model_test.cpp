// The log viewer's model over the real application log: records newest first, the search over
// text and level names, the level filter, the plain-text copy, clearing, and a log that cannot
// be read.

#include "settings_page_fixture.h"

#include "features/logs/logs_viewer_view_model.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;

namespace {

// Checks the view model without a page, over five records written through AppLogger plus the
// session marker that starts the log. A model begins to read when it is constructed, so each test
// waits in `loaded()` before it sets a query or filter, copies or clears. Results are read back
// through the rows of `entries()`, the counts, the summary and the clipboard. The last test hands
// the model a reader of its own in place of the log.
class LogsModel : public SettingsPageFixture {
protected:
    // The order of writing matters, as the tests expect these records reversed. The level is set
    // first so that the debug record is kept.
    void SetUp() override {
        SettingsPageFixture::SetUp();
        AppLogger::setCurrentLevel(LogLevel::debug);
        AppLogger::debug(u"Probe started"_s);
        AppLogger::info(u"Downloaded clip"_s);
        AppLogger::warning(u"Disk nearly full"_s);
        // An info record with "warning" in its text: the search for "warn" must find it by its
        // words, while the level filter must treat it as info.
        AppLogger::info(u"No warnings about this one"_s);
        AppLogger::error(u"Merge failed"_s, u"ffmpeg exited with 1"_s, u"at merge()\nat run()"_s);
        AppLogger::flush();
    }

    static QStringList messages(const LogsViewerViewModel& model) {
        QStringList result;
        // `entries()` cannot be called on a const model; the cast is used for reading alone.
        const QAbstractItemModel* rows = const_cast<LogsViewerViewModel&>(model).entries();
        for (int row = 0; row < rows->rowCount(); ++row) {
            result << rows->index(row, 0).data(LogEntryListModel::MessageRole).toString();
        }
        return result;
    }
    static void loaded(const LogsViewerViewModel& model) {
        ASSERT_TRUE(waitUntil([&] { return !model.loading(); }));
    }
};

TEST_F(LogsModel, ShowsEveryRecordNewestFirst) {
    LogsViewerViewModel model;
    // Attached before loading ends, so that the tester also watches the rows arrive. With Fatal
    // reporting, a broken model rule ends the run instead of just being logged.
    QAbstractItemModelTester tester(model.entries(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    loaded(model);
    const QStringList shown = messages(model);
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown.first(), u"Merge failed"_s);
    EXPECT_EQ(shown.last(), u"Application started"_s);
    const QModelIndex failure = model.entries()->index(0, 0);
    EXPECT_EQ(failure.data(LogEntryListModel::LevelRole).toInt(), int(LogLevel::error));
    // For display, the error and the stack trace are joined by a blank line.
    EXPECT_EQ(failure.data(LogEntryListModel::DetailsRole).toString(),
              u"ffmpeg exited with 1\n\nat merge()\nat run()"_s);
    // The oldest record is in the last row, 5. Its level of -1 matches no LogLevel filter;
    // `setLevelFilter` takes the same number to mean every record.
    EXPECT_EQ(model.entries()->index(5, 0).data(LogEntryListModel::LevelRole).toInt(), -1) << "the session marker";
}

TEST_F(LogsModel, SearchFindsTextAndLevelNames) {
    LogsViewerViewModel model;
    loaded(model);
    struct Case {
        QString query;
        QStringList expected;
    };
    // "  WARN " shows that outer spaces and letter case do not count, and it matches in two ways:
    // the info record by its text, "Disk nearly full" by its level name. "exited" is found in the
    // error text and "RUN()" in the stack trace.
    for (const Case& c : {Case{u"  WARN "_s, {u"No warnings about this one"_s, u"Disk nearly full"_s}},
                          Case{u"exited"_s, {u"Merge failed"_s}}, Case{u"RUN()"_s, {u"Merge failed"_s}},
                          Case{u"nothing like this"_s, {}}, Case{QString(), {}}}) {
        model.setQuery(c.query);
        // An empty query lifts the search, so the six records are counted and the case's empty
        // list is not compared.
        if (c.query.isEmpty()) {
            EXPECT_EQ(model.visibleCount(), 6);
        } else {
            EXPECT_EQ(messages(model), c.expected) << c.query;
        }
    }
}

TEST_F(LogsModel, TheLevelFilterShowsOneLevelAndTheSummaryCountsIt) {
    LogsViewerViewModel model;
    loaded(model);
    model.setLevelFilter(int(LogLevel::info));
    EXPECT_EQ(messages(model), (QStringList{u"No warnings about this one"_s, u"Downloaded clip"_s}));
    model.setLevelFilter(int(LogLevel::error));
    EXPECT_EQ(messages(model), QStringList{u"Merge failed"_s}) << "session markers only show under All";
    EXPECT_EQ(model.summary(), u"Recording DEBUG and more severe events • 1 visible"_s);
    // Filter and query must both hold: the record with "Downloaded" is info while the filter is
    // still on error, so nothing is visible, though the total stays 6. Lifting the filter keeps
    // the query, and that one record appears.
    model.setQuery(u"download"_s);
    EXPECT_EQ(model.visibleCount(), 0);
    EXPECT_EQ(model.totalCount(), 6);
    model.setLevelFilter(-1);
    EXPECT_EQ(messages(model), QStringList{u"Downloaded clip"_s});
}

TEST_F(LogsModel, CopiesTheVisibleRecordsOldestFirst) {
    LogsViewerViewModel model;
    loaded(model);
    // The spy must be listening before the copy, or the notice would be missed.
    QSignalSpy banners(&model, &LogsViewerViewModel::notice);
    model.copyVisible();
    const QString copied = QGuiApplication::clipboard()->text();
    // A blank line separates records, and within a record the lines follow each other directly,
    // unlike in DetailsRole. A blank line between the error and its stack trace would make seven
    // parts here instead of six.
    const QStringList records = copied.split(u"\n\n"_s);
    ASSERT_EQ(records.size(), 6) << copied;
    EXPECT_TRUE(records.first().contains(u"] [SESSION] Application started"_s)) << records.first();
    EXPECT_TRUE(records.at(1).endsWith(u"] [DEBUG] Probe started"_s));
    EXPECT_FALSE(records.at(1).contains(u'\n')) << "a record without error or stack trace is one line";
    EXPECT_TRUE(copied.endsWith(u"] [ERROR] Merge failed\nError: ffmpeg exited with 1\nat merge()\nat run()"_s))
        << copied;
    const QRegularExpression time(uR"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] )"_s);
    EXPECT_TRUE(time.match(records.first()).hasMatch()) << records.first();
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), u"Visible log events copied."_s);
    EXPECT_EQ(banners.at(0).at(1).toString(), u"Application logs"_s);
}

TEST_F(LogsModel, ClearingLeavesTheMarkerOnly) {
    LogsViewerViewModel model;
    loaded(model);
    // The rows are read right after the task ends, with no further wait, so the task must include
    // reading the log again.
    await(model.clearLogs());
    EXPECT_EQ(messages(model), QStringList{u"Logs cleared"_s});
}

TEST_F(LogsModel, ALogThatCannotBeReadShowsOneRecordSayingSo) {
    LogsViewerViewModel model([]() -> QCoro::Task<QList<AppLogEntry>> {
        throw std::runtime_error("permission denied");
        // Never reached, but it makes the lambda a coroutine. The exception is therefore kept in
        // the task and meets the model when it awaits the result, not when it calls the reader.
        co_return QList<AppLogEntry>();
    });
    // Loading has to end after a failure too, or this wait would time out.
    loaded(model);
    EXPECT_EQ(messages(model), QStringList{u"Failed to load logs"_s});
    const QModelIndex record = model.entries()->index(0, 0);
    EXPECT_EQ(record.data(LogEntryListModel::LevelRole).toInt(), int(LogLevel::error));
    EXPECT_TRUE(record.data(LogEntryListModel::DetailsRole).toString().contains(u"permission denied"_s));
}

}  // namespace
