// The counting of a link's earlier downloads for the format chooser, over the run's real download
// history and a real download folder.

#include "home_fixture.h"

#include "features/home/earlier_downloads.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QFile>

namespace home_test {
namespace {

using test_support::await;

using EarlierDownloadsTest = HomeFixture;

TEST_F(EarlierDownloadsTest, AreCountedFromHistoryAndTheFolderTakingTheLarger) {
    const QString folder = _appData.path(QStringLiteral("media"));
    QDir().mkpath(folder + QStringLiteral("/Video"));
    const QString first = folder + QStringLiteral("/Video/Clip [vid1] [137+140].mp4");
    for (const QString& name : {first, folder + QStringLiteral("/Video/Clip [vid1] [137+140] (copy 2).mp4")}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DownloadItem::Fields done;
    done.url = QStringLiteral("https://example.com/a");
    done.title = QStringLiteral("Clip");
    done.status = DownloadStatus::completed;
    done.formatId = QStringLiteral("137+140");
    done.filePath = first;
    done.createdAt = QDateTime::currentDateTime();
    await(_root->downloads()->addDownload(DownloadItem(done)));
    done.formatId = QStringLiteral("18");
    done.filePath = folder + QStringLiteral("/Video/gone.mp4");
    await(_root->downloads()->addDownload(DownloadItem(done)));

    const FormatChooserInput input = FormatChooserInput::fromProbe(QStringLiteral("https://example.com/a"), {},
                                                                   Json{{"title", "Clip"}, {"id", "vid1"}});
    const EarlierDownloads::Counts counts =
        await(EarlierDownloads::count(input, _root->downloads()->items(), folder, _root->downloadFolders()));
    EXPECT_EQ(counts, (EarlierDownloads::Counts{{QStringLiteral("137+140"), 2}}))
        << "history (1) and folder (2) are not added up; a missing file counts nothing";
}

// Downloads of the link queued or under way have no file in the folder yet: each counts on top of
// what the history and the folder show, so another copy queued behind them gets a name of its
// own. Downloads that failed or were cancelled, and those of another link, count nothing.
TEST_F(EarlierDownloadsTest, DownloadsQueuedOrUnderWayCountOnTopOfTheFinishedOnes) {
    const QString folder = _appData.path(QStringLiteral("media"));
    QDir().mkpath(folder + QStringLiteral("/Video"));
    const QString kept = folder + QStringLiteral("/Video/Clip [vid1] [137+140].mp4");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    DownloadItem::Fields fields;
    fields.url = QStringLiteral("https://example.com/a");
    fields.title = QStringLiteral("Clip");
    fields.formatId = QStringLiteral("137+140");
    fields.createdAt = QDateTime::currentDateTime();
    for (const DownloadStatus status :
         {DownloadStatus::pending, DownloadStatus::processing, DownloadStatus::downloading, DownloadStatus::failed,
          DownloadStatus::cancelled}) {
        fields.status = status;
        await(_root->downloads()->addDownload(DownloadItem(fields)));
    }
    fields.status = DownloadStatus::pending;
    fields.url = QStringLiteral("https://example.com/other");
    await(_root->downloads()->addDownload(DownloadItem(fields)));

    const FormatChooserInput input = FormatChooserInput::fromProbe(QStringLiteral("https://example.com/a"), {},
                                                                   Json{{"title", "Clip"}, {"id", "vid1"}});
    const EarlierDownloads::Counts counts =
        await(EarlierDownloads::count(input, _root->downloads()->items(), folder, _root->downloadFolders()));
    EXPECT_EQ(counts, (EarlierDownloads::Counts{{QStringLiteral("137+140"), 4}}))
        << "the kept file (1) and the three downloads under way (3)";
}

}  // namespace
}  // namespace home_test
