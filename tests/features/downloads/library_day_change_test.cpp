#include "library_fixture.h"

#include "features/downloads/download_library_rows.h"
#include "state/download_list_proxy_model.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;
using namespace DownloadLibrary;

QStringList dayHeadings(const DownloadLibraryRows& rows) {
    QStringList seen;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex at = rows.index(row);
        if (at.data(DownloadLibraryRows::KindRole) == QStringLiteral("heading")) {
            seen << at.data(DownloadLibraryRows::GroupLabelRole).toString() + QStringLiteral(" ") +
                        at.data(DownloadLibraryRows::GroupCountRole).toString();
        }
    }
    return seen;
}

using LibraryDayChange = LibraryFixture;

// The library stays open across midnight: the item of late this evening moves from "Today" to
// "Yesterday", and leaves the "Today" filter, without anything else happening to the list.
TEST_F(LibraryDayChange, TodayTurnsIntoYesterdayAtMidnight) {
    const QDate day(2026, 6, 14);
    store({entry(QStringLiteral("late"), DownloadStatus::completed, QDateTime(day, QTime(23, 0)))});
    // A clock that stands a moment before midnight while the library opens, however long that
    // takes, and then passes it.
    QDateTime now(day, QTime(23, 59, 59, 700));
    const DayChangeTimer::Clock clock = [&] { return now; };

    DownloadListProxyModel shown(list, order, clock);
    const QSet<qint64> selected;
    const bool selecting = false;
    DownloadLibraryRows rows(shown, selected, selecting);
    QAbstractItemModelTester rowsTester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    DownloadListProxyModel today(list, order, clock);
    today.setDateFilter(DateFilter::today);
    QAbstractItemModelTester todayTester(&today, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(dayHeadings(rows), QStringList{QStringLiteral("Today 1")});
    ASSERT_EQ(today.count(), 1);

    now = QDateTime(day.addDays(1), QTime(0, 0, 0, 100));
    EXPECT_TRUE(waitUntil([&] { return dayHeadings(rows) == QStringList{QStringLiteral("Yesterday 1")}; }, 5s));
    EXPECT_TRUE(waitUntil([&] { return today.count() == 0; }, 5s));
    EXPECT_EQ(shown.count(), 1);
}

// A wake before midnight (a timer that fires early, or the hourly check) changes nothing.
TEST_F(LibraryDayChange, NoDayChangeBeforeMidnight) {
    const QDateTime opened(QDate(2026, 6, 14), QTime(23, 59, 59, 800));
    QElapsedTimer since;
    since.start();
    // The clock stands still just before midnight however long the timer slept.
    DayChangeTimer timer([&] { return since.elapsed() < 150 ? opened : opened.addMSecs(100); });
    int changes = 0;
    QObject::connect(&timer, &DayChangeTimer::dayChanged, [&changes] { ++changes; });
    QTest::qWait(600);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(timer.today(), opened.date());
}

}  // namespace
