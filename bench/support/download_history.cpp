/*
 * Makes up rows of download history that depend on nothing but their number and the thumbnail
 * pattern, and writes them to a database file that must already exist. The writer takes the
 * numbers from 0 up, makes a row of each, turns it into a map and binds that to one prepared
 * insert. The rows share a transaction, so an exception midway rolls all of them back.
 */
#include "support/download_history.h"

#include "services/database/sql_rows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace download_history {

DownloadItem typicalDownload(int n, const QString& thumbnails) {
    DownloadItem::Fields f;
    // The number is written in base 36 and padded on the left with x to eleven characters: 100
    // becomes xxxxxxxxx2s.
    f.url = QStringLiteral("https://www.youtube.com/watch?v=%1").arg(n, 11, 36, QLatin1Char('x'));
    f.title = QStringLiteral("A typical video title of moderate length, number %1").arg(n);
    f.thumbnail = QString(thumbnails).arg(n);
    f.status = n % 10 == 0 ? DownloadStatus::failed : DownloadStatus::completed;
    f.filePath = QStringLiteral("C:/Users/someone/Downloads/Tavrane/Video/Title %1 [abc] [137+140].mp4").arg(n);
    f.fileSize = 50'000'000 + n;
    f.errorMessage = n % 10 == 0 ? std::optional(QStringLiteral("Network error")) : std::nullopt;
    f.createdAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000 + qint64(n) * 60'000);
    f.completedAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000 + qint64(n) * 60'000 + 30'000);
    f.progress = 100;
    f.formatId = QStringLiteral("137+140");
    f.videoCodec = QStringLiteral("avc1.640028");
    f.audioCodec = QStringLiteral("mp4a.40.2");
    f.fileExtension = QStringLiteral("mp4");
    f.quality = QStringLiteral("1080p");
    f.downloadType = QStringLiteral("video");
    f.formatLabel = QStringLiteral("1080p • MP4 • avc1.640028");
    f.coverPath = QStringLiteral("C:/Users/someone/Downloads/Tavrane/Cover/Title %1.jpg").arg(n);
    f.subtitlePaths = {QStringLiteral("C:/Users/someone/Downloads/Tavrane/Subtitle/Title %1.en.vtt").arg(n)};
    return DownloadItem(f);
}

void fill(const QString& path, int rows, const QString& thumbnails) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    const std::string insert = SqlRows::insertStatement("downloads", typicalDownload(0).toMap(), false);
    SQLite::Statement statement(db, insert);
    for (int n = 0; n < rows; ++n) {
        SqlRows::bind(statement, typicalDownload(n, thumbnails).toMap());
        statement.exec();
        // SQLite needs the statement reset before the next row's values can be bound to it.
        statement.reset();
    }
    transaction.commit();
}

}  // namespace download_history
