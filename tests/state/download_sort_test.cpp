/*
 * Checks how downloads are ordered by date, title and size, and how the notifier keeps the chosen
 * order and signals a change of it. The sorting tests build short lists through item(), pass them
 * to sortDownloads() and compare ids or titles with the expected sequence. No state is shared
 * between tests, so they can run in any order.
 */
#include "state/download_sort.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

DownloadItem item(qint64 id, const char* title, qint64 createdAt, std::optional<qint64> size) {
    DownloadItem::Fields fields;
    fields.id = id;
    fields.title = QString::fromUtf8(title);
    fields.createdAt = QDateTime::fromMSecsSinceEpoch(createdAt);
    fields.fileSize = size;
    return DownloadItem(fields);
}

// Reduces a list to its ids so that an order can be compared as plain numbers. The id is
// dereferenced unchecked, so each entry must have one; item() always sets it.
std::vector<qint64> ids(const QList<DownloadItem>& items) {
    std::vector<qint64> result;
    for (const DownloadItem& entry : items) {
        result.push_back(*entry.id());
    }
    return result;
}

TEST(DownloadSort, SixOrders) {
    const QList<DownloadItem> items{item(1, "banana", 2000, 30), item(2, "apple", 3000, std::nullopt),
                                    item(3, "Cherry", 1000, 10), item(4, "\u00c9clair", 4000, 0)};
    EXPECT_EQ(ids(sortDownloads(items, DownloadSortBy::dateNewest)), (std::vector<qint64>{4, 2, 1, 3}));
    EXPECT_EQ(ids(sortDownloads(items, DownloadSortBy::dateOldest)), (std::vector<qint64>{3, 1, 2, 4}));
    EXPECT_EQ(ids(sortDownloads(items, DownloadSortBy::titleAZ)), (std::vector<qint64>{2, 1, 3, 4}));
    EXPECT_EQ(ids(sortDownloads(items, DownloadSortBy::titleZA)), (std::vector<qint64>{4, 3, 1, 2}));
    // Items 2 (no size) and 4 (size 0) come first, but their order between themselves is left
    // open. Skipping two entries leaves 3 (size 10) and 1 (size 30).
    const auto smallest = ids(sortDownloads(items, DownloadSortBy::sizeSmallest));
    EXPECT_EQ((std::vector<qint64>(smallest.begin() + 2, smallest.end())), (std::vector<qint64>{3, 1}));
    EXPECT_EQ(ids(sortDownloads(items, DownloadSortBy::sizeLargest)).front(), 1);
    EXPECT_EQ(ids(items), (std::vector<qint64>{1, 2, 3, 4})) << "the given list is not changed";
    EXPECT_EQ(downloadSortByText(DownloadSortBy::titleZA), QStringLiteral("DownloadSortBy.titleZA"));
}

TEST(DownloadSort, LetterCaseDoesNotDecide) {
    // Dates and sizes are equal, so only titles can decide. By raw code units "B" (0x42) would
    // come before "a" (0x61).
    const QList<DownloadItem> items{item(1, "Banana", 0, 0), item(2, "apple", 0, 0)};
    EXPECT_EQ(ids(sortDownloads(items, DownloadSortBy::titleAZ)), (std::vector<qint64>{2, 1}));
    EXPECT_EQ(ids(sortDownloads(items, DownloadSortBy::titleZA)), (std::vector<qint64>{1, 2}));
}

// Titles follow QString's order of UTF-16 code units of the lower-cased texts, also where it
// differs from the order of code points (U+E000 to U+FFFF after the characters beyond U+FFFF),
// and whether a title's capitals are ASCII or not.
TEST(DownloadSort, TitlesFollowTheOrderOfUtf16CodeUnits) {
    const QStringList titles{QStringLiteral("b"),
                             QString::fromUtf8("\uFFFD end"),
                             QString::fromUtf8("\U0001F600 smile"),
                             QString::fromUtf8("\uE000 private"),
                             QStringLiteral("ab"),
                             QStringLiteral("A"),
                             QString::fromUtf8("\u00E9t\u00E9"),
                             QString::fromUtf8("\U00010000"),
                             QString(),
                             QString::fromUtf8("\u0800"),
                             QString::fromUtf8("\u07FF"),
                             QStringLiteral("Ab"),
                             QString::fromUtf8("\u00C9T\u00C9 b"),
                             QString::fromUtf8("Stra\u00DFe")};
    QList<DownloadItem> items;
    for (qsizetype at = 0; at < titles.size(); ++at) {
        // The loop index serves as id. The temporary UTF-8 buffer lives until the end of this
        // statement, long enough for item() to make its QString from it.
        items << item(at, titles[at].toUtf8().constData(), 0, 0);
    }
    QStringList expected = titles;
    // "ab" and "Ab" are equal once lower-cased, so the stable sort keeps "ab" first, as in the
    // input. The comparison below therefore also requires sortDownloads() to keep ties in their
    // given order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a.toLower(), b.toLower()) < 0; });
    QStringList sorted;
    for (const DownloadItem& entry : sortDownloads(items, DownloadSortBy::titleAZ)) {
        sorted << entry.title();
    }
    EXPECT_EQ(sorted, expected);
    // U+1F600 starts with the surrogate 0xD83D, which is below 0xE000, so it comes first although
    // its code point is higher.
    EXPECT_LT(sorted.indexOf(QString::fromUtf8("\U0001F600 smile")),
              sorted.indexOf(QString::fromUtf8("\uE000 private")));
}

TEST(DownloadSortNotifier, StartsNewestFirstAndTellsOfChanges) {
    DownloadSortNotifier notifier;
    QSignalSpy spy(&notifier, &DownloadSortNotifier::changed);
    EXPECT_EQ(notifier.state(), DownloadSortBy::dateNewest);
    notifier.setState(DownloadSortBy::sizeSmallest);
    notifier.setState(DownloadSortBy::sizeSmallest);
    // What QML assigns is any number; one outside the orders is ignored.
    notifier.setProperty("sortBy", 9);
    EXPECT_EQ(notifier.state(), DownloadSortBy::sizeSmallest);
    EXPECT_TRUE(notifier.setProperty("sortBy", QVariant::fromValue(DownloadSortBy::titleZA)));
    EXPECT_EQ(notifier.state(), DownloadSortBy::titleZA);
    // Only the first sizeSmallest and titleZA count; the repeated value and the 9 emit nothing.
    EXPECT_EQ(spy.count(), 2);
}

}  // namespace
