/*
 * Checks the value rules behind the downloads library: card texts and actions, date groups,
 * filters, search and the file name of a retry. Each test builds its downloads with item(), hands
 * them to the rule and compares the answer with a literal, so no test needs a window or stored
 * data. The tests share no state and can run in any order. The cases about missing files rely on
 * nothing existing under /nowhere on the machine that runs them.
 */
#include "features/downloads/download_card_facts.h"
#include "features/downloads/download_library_rows.h"
#include "features/downloads/retry_settings.h"
#include "state/download_library_filter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace DownloadLibrary;

// Gives an untitled download the title "t", so a test names only the fields its rule reads. That
// title takes part in searches too, so a needle meant to miss such an item must not occur in "t".
DownloadItem item(DownloadItem::Fields f) {
    if (f.title.isEmpty()) {
        f.title = QStringLiteral("t");
    }
    return DownloadItem(std::move(f));
}

TEST(DownloadCardFacts, SizesElapsedTimesAndMetadata) {
    // Units step at 1024: 1023 stays in bytes, 1536 / 1024 gives 1.5 with one decimal, and 1024
    // cubed gives 1.00 with two decimals at GB.
    EXPECT_EQ(DownloadCardFacts::fileSizeText(1023), QStringLiteral("1023 B"));
    EXPECT_EQ(DownloadCardFacts::fileSizeText(1536), QStringLiteral("1.5 KB"));
    EXPECT_EQ(DownloadCardFacts::fileSizeText(1'073'741'824), QStringLiteral("1.00 GB"));

    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    // The start is fixed, so the text depends on the difference alone.
    const auto elapsed = [&start](qint64 seconds) {
        return DownloadCardFacts::elapsedText(item({.createdAt = start, .completedAt = start.addSecs(seconds)}));
    };
    EXPECT_EQ(elapsed(59), QStringLiteral("59s"));
    EXPECT_EQ(elapsed(185), QStringLiteral("3m 5s"));
    // 3723 = 1 * 3600 + 2 * 60 + 3.
    EXPECT_EQ(elapsed(3723), QStringLiteral("1h 2m 3s"));
    // A completion before the start gives no text at all, not a negative time.
    EXPECT_FALSE(elapsed(-1));

    // The parts follow a display order of their own, quality first and size last, whatever the
    // order of the fields; the extension is upper-cased.
    EXPECT_EQ(DownloadCardFacts::metadataText(item({.fileSize = 1536,
                                                    .fileExtension = QStringLiteral("mp4"),
                                                    .quality = QStringLiteral("1080p"),
                                                    .downloadType = QStringLiteral("combined")})),
              QStringLiteral("1080p · MP4 · Video + audio · 1.5 KB"));
    // The format label stands in when quality, extension, type and size are absent; with no label
    // either, a fixed text keeps the line from being empty.
    EXPECT_EQ(DownloadCardFacts::metadataText(item({.formatLabel = QStringLiteral("Best")})), QStringLiteral("Best"));
    EXPECT_EQ(DownloadCardFacts::metadataText(item({})), QStringLiteral("Default format"));
}

TEST(DownloadCardFacts, StatusLineAndPrimaryAction) {
    // The percentage is rounded, not cut off: 42.6 shows as 43%.
    const DownloadCardFacts::StatusDetail downloading = DownloadCardFacts::statusDetail(
        item({.status = DownloadStatus::downloading, .progress = 42.6, .currentPhase = QStringLiteral("Merging")}));
    EXPECT_EQ(downloading.progress, QStringLiteral("43%"));
    EXPECT_EQ(downloading.phase, QStringLiteral("Merging"));
    // With neither progress nor phase reported, the percentage stays empty and the phase falls
    // back to a text of its own.
    const DownloadCardFacts::StatusDetail preparing =
        DownloadCardFacts::statusDetail(item({.status = DownloadStatus::processing}));
    EXPECT_EQ(preparing.progress, QString());
    EXPECT_EQ(preparing.phase, QStringLiteral("Preparing download"));
    // A completed download whose file was deleted offers its details instead of opening it.
    const DownloadItem gone =
        item({.status = DownloadStatus::completed, .filePath = QStringLiteral("/nowhere/clip.mp4")});
    EXPECT_EQ(DownloadCardFacts::primaryAction(gone, false), QStringLiteral("details"));
    // The second argument wins over what the item itself would offer: the same download that gave
    // "details" now gives "select".
    EXPECT_EQ(DownloadCardFacts::primaryAction(gone, true), QStringLiteral("select"));
    EXPECT_EQ(DownloadCardFacts::primaryAction(item({.status = DownloadStatus::failed}), false),
              QStringLiteral("retry"));
    EXPECT_EQ(DownloadCardFacts::primaryAction(item({.status = DownloadStatus::pending}), false),
              QStringLiteral("cancel"));
    // A deleted file stays in the list of files and is marked as not existing, so first() has an
    // entry to read.
    const QVariantMap details = DownloadCardFacts::details(gone);
    EXPECT_EQ(details.value(QStringLiteral("files")).toList().first().toMap().value(QStringLiteral("exists")), false);
}

// A related file that repeats the cover or a subtitle is listed once, under its own kind.
TEST(DownloadCardFacts, SavedFilesListEachPathOnce) {
    // Six paths go in, two of them repeats, so four entries come out. The labels are compared in
    // order, which also pins main media first and related files last.
    const DownloadItem withExtras = item({.filePath = QStringLiteral("/m/a.mp4"),
                                          .coverPath = QStringLiteral("/m/a.jpg"),
                                          .subtitlePaths = {QStringLiteral("/m/a.vtt")},
                                          .relatedFilePaths = {QStringLiteral("/m/a.jpg"), QStringLiteral("/m/a.vtt"),
                                                               QStringLiteral("/m/a.info.json")}});
    QStringList labels;
    for (const QVariant& file : DownloadCardFacts::details(withExtras).value(QStringLiteral("files")).toList()) {
        labels << file.toMap().value(QStringLiteral("label")).toString();
    }
    EXPECT_EQ(labels, (QStringList{"Main media", "Cover", "Subtitle", "Related file"}));
}

TEST(DownloadLibraryRules, DateGroupsCountCalendarDays) {
    const QDate today(2026, 1, 5);
    // A date ahead of today counts as today.
    EXPECT_EQ(dateGroupOf(today.addDays(1), today), DateGroup::today);
    EXPECT_EQ(dateGroupOf(today.addDays(-1), today), DateGroup::yesterday);
    // The week is the last few days, not the calendar week: today is a Monday, and six days back
    // is the Tuesday of the week before.
    EXPECT_EQ(dateGroupOf(today.addDays(-6), today), DateGroup::earlierThisWeek);
    EXPECT_EQ(dateGroupOf(QDate(2025, 12, 28), today), DateGroup::older);  // 8 days, last year
    // Both this pair and the next lie nine days apart; only the month differs, and that alone
    // decides between thisMonth and older.
    EXPECT_EQ(dateGroupOf(QDate(2026, 3, 20), QDate(2026, 3, 29)), DateGroup::thisMonth);
    EXPECT_EQ(dateGroupOf(QDate(2026, 2, 20), QDate(2026, 3, 1)), DateGroup::older);
}

// Around a daylight-saving change a day lasts 23 or 25 hours: an item of late last evening is
// still "Yesterday", and one just after midnight "Today".
TEST(DownloadLibraryRules, DateGroupsHoldAcrossDaylightSavingChanges) {
    const QTimeZone berlin("Europe/Berlin");
    // Without the zone's data the times below would be invalid and the comparisons would mean
    // nothing, so the test stops here.
    ASSERT_TRUE(berlin.isValid());
    for (const QDate today : {QDate(2026, 3, 30), QDate(2026, 10, 26)}) {  // the days after the changes
        // The bounds are made once for a day and a zone, then sort any number of timestamps in
        // milliseconds.
        const DateGroupBounds bounds(today, berlin);
        const auto at = [&berlin](QDate day, int hour, int minute) {
            return QDateTime(day, QTime(hour, minute), berlin).toMSecsSinceEpoch();
        };
        EXPECT_EQ(bounds.groupOf(at(today.addDays(-1), 23, 30)), DateGroup::yesterday)
            << today.toString().toStdString();
        // On the 25-hour day in October, 00:30 lies 24.5 hours before today's midnight; stepping
        // back a flat 24 hours would put it a day too early.
        EXPECT_EQ(bounds.groupOf(at(today.addDays(-1), 0, 30)), DateGroup::yesterday) << today.toString().toStdString();
        EXPECT_EQ(bounds.groupOf(at(today, 0, 5)), DateGroup::today) << today.toString().toStdString();
        // The opposite case in March: after a 23-hour day, 23:59 two days ago is only 23 hours and
        // 1 minute before today's midnight, yet it must not become yesterday.
        EXPECT_EQ(bounds.groupOf(at(today.addDays(-2), 23, 59)), DateGroup::earlierThisWeek)
            << today.toString().toStdString();
    }
}

TEST(DownloadLibraryRules, FiltersByMediaFilesAndSearch) {
    Filter filter;
    const DownloadItem video = item({.url = QStringLiteral("https://x.test/v"),
                                     .status = DownloadStatus::completed,
                                     .filePath = QStringLiteral("/nowhere/v.mp4"),
                                     .downloadType = QStringLiteral("separate")});
    const DownloadItem failed = item({.status = DownloadStatus::failed, .downloadType = QStringLiteral("audio")});
    // The filter is captured by reference, so each change below applies to the next call.
    const auto matches = [&filter](const DownloadItem& entry) { return filter.matches(entry); };
    // A download of type "separate" counts as video, one of type "audio" does not.
    filter.media = MediaFilter::video;
    EXPECT_TRUE(matches(video));
    EXPECT_FALSE(matches(failed));
    // Each criterion is set back to all before the next is tried, because an entry must pass every
    // one and a leftover would hide the result.
    filter.media = MediaFilter::all;
    filter.artifact = ArtifactFilter::missing;  // never a failed item
    EXPECT_TRUE(matches(video));
    EXPECT_FALSE(matches(failed));
    filter.artifact = ArtifactFilter::all;
    // Only the link of the first download holds this text; the other has no link and the title
    // "t".
    filter.needle = DownloadSearchKey::needleOf(QStringLiteral("x.test"));
    EXPECT_TRUE(matches(video));
    EXPECT_FALSE(matches(failed));
}

// The search compares lower-cased texts field by field: letter case and surrounding blanks of
// the search are ignored, letters outside ASCII are lower-cased too, and a text that only
// appears where one field ends and the next begins matches nothing.
TEST(DownloadLibraryRules, SearchKeysMatchLowerCasedFieldsOneAtATime) {
    const DownloadItem entry = item({.url = QStringLiteral("https://media.test/Watch"),
                                     .title = QStringLiteral("ÉTÉ à Straße — موسیقی"),
                                     .fileExtension = QStringLiteral("mp4"),
                                     .quality = QStringLiteral("1080p"),
                                     .formatLabel = QStringLiteral("Best video")});
    const DownloadSearchKey& key = entry.searchKey();
    // An empty search holds for every entry. The misses with joined words would be found if the
    // fields were simply run together, such as the end of the title with the start of the link.
    // "strasse" misses because lower-casing leaves ß as it is and does not turn it into ss.
    const struct {
        const char* search;
        bool held;
    } cases[] = {
        {"", true},
        {"  MP4 ", true},
        {"été", true},
        {"ÉTÉ À", true},
        {"straße", true},
        {"موسیقی", true},
        {"/watch", true},
        {"best VIDEO", true},
        {"1080P", true},
        {"mp3", false},
        {"موسیقیhttps", false},
        {"watchbest", false},
        {"video1080p", false},
        {"strasse", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key.holds(DownloadSearchKey::needleOf(QString::fromUtf8(c.search))), c.held) << c.search;
    }
    // Any searched field, not only the title, is lower-cased beyond ASCII.
    const DownloadItem label = item({.url = QStringLiteral("https://media.test/x"),
                                     .fileExtension = QStringLiteral("MKV"),
                                     .quality = QStringLiteral("ÜHD"),
                                     .formatLabel = QStringLiteral("Vidéo ÉTÉ")});
    for (const char* search : {"ühd", "ÜH", "vidéo été", "mkv"}) {
        EXPECT_TRUE(label.searchKey().holds(DownloadSearchKey::needleOf(QString::fromUtf8(search)))) << search;
    }
    // A key without any text still holds the empty search, and nothing else.
    EXPECT_TRUE(DownloadSearchKey().holds(DownloadSearchKey::needleOf(QString())));
    EXPECT_FALSE(DownloadSearchKey().holds(DownloadSearchKey::needleOf(QStringLiteral("a"))));
}

// A retry names its file as its first run did: a download queued after finished downloads of the
// same link and format is another copy, and keeps its "(copy N)" name; a failed or cancelled one
// before it, one of another link or format, and one queued after it do not count.
TEST(RetrySettings, NameTheFileAsTheFirstRunDid) {
    // All downloads get the same creation time, so "queued before" cannot be read from the time
    // here, only from the id or the place in the list.
    const auto download = [](qint64 id, DownloadStatus status, const char* link, const char* format) {
        return item({.id = id,
                     .url = QString::fromUtf8(link),
                     .status = status,
                     .createdAt = QDateTime::fromMSecsSinceEpoch(1000),
                     .formatId = QString::fromUtf8(format)});
    };
    // Newest first, with falling ids. The list mixes in one other format (6) and one other link
    // (5) to show that they are not counted.
    const QList<DownloadItem> list{
        download(8, DownloadStatus::completed, "https://x.test/a", "18"),
        download(7, DownloadStatus::failed, "https://x.test/a", "18"),
        download(6, DownloadStatus::completed, "https://x.test/a", "22"),
        download(5, DownloadStatus::completed, "https://x.test/b", "18"),
        download(4, DownloadStatus::cancelled, "https://x.test/a", "18"),
        download(3, DownloadStatus::completed, "https://x.test/a", "18"),
        download(2, DownloadStatus::failed, "https://x.test/a", "18"),
        download(1, DownloadStatus::completed, "https://x.test/a", "18"),
    };
    const QString plain = QStringLiteral("%(title).120s [%(id)s] [%(format_id)s].%(ext)s");
    // The number is one more than the completed matches queued earlier. For 4 these are 3 and 1,
    // giving copy 3; for 7 they are the same two, since 4 was cancelled, 5 has another link and 6
    // another format. Download 8 came later and does not raise it.
    const struct {
        qint64 id;
        QString outputTemplate;
    } cases[] = {
        {1, plain},
        {2, QStringLiteral("%(title).120s [%(id)s] [%(format_id)s] (copy 2).%(ext)s")},
        {4, QStringLiteral("%(title).120s [%(id)s] [%(format_id)s] (copy 3).%(ext)s")},
        {7, QStringLiteral("%(title).120s [%(id)s] [%(format_id)s] (copy 3).%(ext)s")},
        {6, plain},
        {5, plain},
    };
    // The folder comes from today's settings, while the format and the file name come from the
    // retried download.
    const YtDlpSettings today = YtDlpSettings().copyWith({.downloadPath = QStringLiteral("/media")});
    for (const auto& c : cases) {
        // The result is dereferenced at once, so every id in the cases must occur in the list.
        const DownloadItem retried =
            *std::find_if(list.begin(), list.end(), [&c](const DownloadItem& entry) { return entry.id() == c.id; });
        const YtDlpSettings settings = RetrySettings::forDownload(today, retried, list);
        EXPECT_EQ(settings.outputTemplate(), c.outputTemplate) << c.id;
        EXPECT_EQ(settings.selectedFormatId(), retried.formatId()) << c.id;
        EXPECT_EQ(settings.downloadPath(), QStringLiteral("/media")) << c.id;
    }
}

}  // namespace
