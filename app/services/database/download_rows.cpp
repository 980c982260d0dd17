#include "services/database/download_rows.h"

#include "shared/models/json_type_error.h"
#include "shared/models/model_errors.h"
#include "shared/utils/held_text.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace DownloadRows {

namespace {

// Column positions of selectAll().
enum Column {
    cId,
    cUrl,
    cTitle,
    cThumbnail,
    cStatus,
    cFilePath,
    cFileSize,
    cErrorMessage,
    cCreatedAt,
    cCompletedAt,
    cProgress,
    cFormatId,
    cVideoCodec,
    cAudioCodec,
    cFileExtension,
    cQuality,
    cDownloadType,
    cCurrentPhase,
    cFormatLabel,
    cSourceEngine,
    cCoverPath,
    cSubtitlePaths,
    cRelatedFilePaths,
    cPublicUris,
    cCount,
};
static_assert(cCount == columnCount);

constexpr const char* kColumnNames[] = {
    "id",          "url",           "title",       "thumbnail",  "status",        "filePath",
    "fileSize",    "errorMessage",  "createdAt",   "completedAt", "progress",     "formatId",
    "videoCodec",  "audioCodec",    "fileExtension", "quality",  "downloadType",  "currentPhase",
    "formatLabel", "sourceEngine",  "coverPath",   "subtitlePaths", "relatedFilePaths", "publicUris",
};

// A stored time as an instant in UTC. Turning 200,000 stored times into local date-times costs
// a time-zone lookup each, the largest part of reading a long history; screens show a time in
// local time when they draw it.
QDateTime instant(qint64 millis) {
    constexpr qint64 kMaxEpochMillis = 8'640'000'000'000'000;  // the date-time type's own bound
    if (millis > kMaxEpochMillis || millis < -kMaxEpochMillis) {
        throw ModelErrors::RangeError("Time out of range: " + std::to_string(millis) + " ms");
    }
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC);
}

class RowReader {
public:
    RowReader(sqlite3_stmt* statement, TextPool& pool) : _statement(statement), _pool(pool) {}


    std::optional<QString> optionalText(int column, bool shared = false) const {
        const int type = sqlite3_column_type(_statement, column);
        if (type == SQLITE_NULL) {
            return std::nullopt;
        }
        if (type != SQLITE_TEXT) {
            throw JsonTypeError(QString::fromLatin1(kColumnNames[column]), QStringLiteral("text"));
        }
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        const int size = sqlite3_column_bytes(_statement, column);
        return shared ? _pool.take(column, bytes, size) : heldText(bytes, size);
    }

    QString requiredText(int column) const {
        std::optional<QString> text = optionalText(column);
        if (!text) {
            throw JsonTypeError(QString::fromLatin1(kColumnNames[column]), QStringLiteral("text"));
        }
        return *std::move(text);
    }

    std::optional<qint64> optionalInteger(int column) const {
        const int type = sqlite3_column_type(_statement, column);
        if (type == SQLITE_NULL) {
            return std::nullopt;
        }
        if (type != SQLITE_INTEGER) {
            throw JsonTypeError(QString::fromLatin1(kColumnNames[column]), QStringLiteral("an integer"));
        }
        return static_cast<qint64>(sqlite3_column_int64(_statement, column));
    }

    qint64 requiredInteger(int column) const {
        const std::optional<qint64> number = optionalInteger(column);
        if (!number) {
            throw JsonTypeError(QString::fromLatin1(kColumnNames[column]), QStringLiteral("an integer"));
        }
        return *number;
    }

    double number(int column) const {
        const int type = sqlite3_column_type(_statement, column);
        if (type == SQLITE_NULL) {
            return 0;
        }
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
            throw JsonTypeError(QString::fromLatin1(kColumnNames[column]), QStringLiteral("a number"));
        }
        return sqlite3_column_double(_statement, column);
    }

    QStringList list(int column) const {
        const int type = sqlite3_column_type(_statement, column);
        if (type == SQLITE_NULL) {
            return {};
        }
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return DownloadItem::listFromText(std::string_view(bytes, static_cast<size_t>(sqlite3_column_bytes(_statement, column))));
    }

private:
    sqlite3_stmt* _statement;
    TextPool& _pool;
};

}  // namespace

const char* selectAll() {
    return "SELECT id, url, title, thumbnail, status, filePath, fileSize, errorMessage, createdAt, completedAt, "
           "progress, formatId, videoCodec, audioCodec, fileExtension, quality, downloadType, currentPhase, "
           "formatLabel, sourceEngine, coverPath, subtitlePaths, relatedFilePaths, publicUris FROM downloads";
}

QString TextPool::take(int column, const char* utf8, int bytes) {
    Recent& recent = _recent[static_cast<std::size_t>(column)];
    if (!recent.text.isNull() && recent.bytes == QByteArrayView(utf8, bytes)) {
        return recent.text;
    }
    // The lookup borrows the row's bytes; only a text seen for the first time is copied.
    auto found = _texts.constFind(QByteArray::fromRawData(utf8, bytes));
    if (found == _texts.constEnd()) {
        found = _texts.insert(QByteArray(utf8, bytes), heldText(utf8, bytes));
    }
    recent = {found.key(), found.value()};
    return recent.text;
}

DownloadItem read(sqlite3_stmt* statement, TextPool& pool) {
    const RowReader row(statement, pool);
    constexpr bool shared = true;
    DownloadItem::Fields f;
    f.id = row.optionalInteger(cId);
    f.url = row.requiredText(cUrl);
    f.title = row.requiredText(cTitle);
    f.thumbnail = row.optionalText(cThumbnail);
    f.status = downloadStatusFromIndex(row.requiredInteger(cStatus));
    f.filePath = row.optionalText(cFilePath);
    f.fileSize = row.optionalInteger(cFileSize);
    f.errorMessage = row.optionalText(cErrorMessage, shared);
    f.createdAt = instant(row.requiredInteger(cCreatedAt));
    if (const std::optional<qint64> completed = row.optionalInteger(cCompletedAt)) {
        f.completedAt = instant(*completed);
    }
    f.progress = row.number(cProgress);
    f.formatId = row.optionalText(cFormatId, shared);
    f.videoCodec = row.optionalText(cVideoCodec, shared);
    f.audioCodec = row.optionalText(cAudioCodec, shared);
    f.fileExtension = row.optionalText(cFileExtension, shared);
    f.quality = row.optionalText(cQuality, shared);
    f.downloadType = row.optionalText(cDownloadType, shared);
    f.currentPhase = row.optionalText(cCurrentPhase, shared);
    f.formatLabel = row.optionalText(cFormatLabel, shared);
    f.sourceEngine = row.optionalText(cSourceEngine, shared);
    f.coverPath = row.optionalText(cCoverPath);
    f.subtitlePaths = row.list(cSubtitlePaths);
    f.relatedFilePaths = row.list(cRelatedFilePaths);
    f.publicUris = row.list(cPublicUris);
    return DownloadItem(std::move(f), &pool.searchKeys());
}

}  // namespace DownloadRows
