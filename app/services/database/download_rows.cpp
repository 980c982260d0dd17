/*
 * Builds the query that lists downloads and turns its rows into records. The query names its
 * columns in the order of one enum and the reader fetches each value by that same position, so
 * read() fits only statements made from selectAll(). Outside the list columns, a value of the
 * wrong type throws and is not converted to text. Text travels as views into SQLite's own memory,
 * which last only while the statement stays on its row.
 */
#include "services/database/download_rows.h"

#include "shared/models/json_type_error.h"
#include "shared/models/model_errors.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace DownloadRows {

namespace {

// Column positions of selectAll().
enum Column {
    // Positions count up from 0, which makes cCount the number of columns. A new column needs its
    // name at the same place in kColumnNames.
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
    cOutputTemplate,
    cCount,
};
// Stops the build when the enum and the header's count part ways. It compares counts alone, so the
// order of the names is kept by hand.
static_assert(cCount == columnCount);

constexpr const char* kColumnNames[] = {
    "id",
    "url",
    "title",
    "thumbnail",
    "status",
    "filePath",
    "fileSize",
    "errorMessage",
    "createdAt",
    "completedAt",
    "progress",
    "formatId",
    "videoCodec",
    "audioCodec",
    "fileExtension",
    "quality",
    "downloadType",
    "currentPhase",
    "formatLabel",
    "sourceEngine",
    "coverPath",
    "subtitlePaths",
    "relatedFilePaths",
    "publicUris",
    "outputTemplate",
};

// A stored time the date-time type can hold (records read it as an instant in UTC; screens show
// it in local time when they draw it).
qint64 checkedTime(qint64 millis) {
    constexpr qint64 kMaxEpochMillis = 8'640'000'000'000'000;  // the date-time type's own bound
    // Both bounds are accepted: 8,640,000,000,000,000 ms is 100 million days either side of 1970,
    // and one millisecond more throws.
    if (millis > kMaxEpochMillis || millis < -kMaxEpochMillis) {
        throw ModelErrors::RangeError("Time out of range: " + std::to_string(millis) + " ms");
    }
    return millis;
}

// Typed access to the current row of a statement it does not own. The optional readers give
// nothing for null, while the required ones build on them and throw instead.
class RowReader {
public:
    explicit RowReader(sqlite3_stmt* statement) : _statement(statement) {}

    // The type is asked for first, because SQLite's text call may convert the value and leave its
    // type undefined. The view ends when the statement is stepped, reset or finalized.
    std::optional<std::string_view> optionalText(int column) const {
        const int type = sqlite3_column_type(_statement, column);
        if (type == SQLITE_NULL) {
            return std::nullopt;
        }
        if (type != SQLITE_TEXT) {
            throw JsonTypeError(QString::fromLatin1(kColumnNames[column]), QStringLiteral("text"));
        }
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        // Taking the length from SQLite keeps text with a zero byte inside whole.
        return std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
    }

    std::string_view requiredText(int column) const {
        const std::optional<std::string_view> text = optionalText(column);
        if (!text) {
            throw JsonTypeError(QString::fromLatin1(kColumnNames[column]), QStringLiteral("text"));
        }
        return *text;
    }

    // Only SQLite's integer type passes, so a value held as the real 3.0 throws.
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

    // Accepts both numeric types, so an integer 50 reads as 50.0. Null gives 0.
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

    // A list column as its stored text: null reads as an empty list, and any value as its text.
    std::string_view list(int column) const {
        if (sqlite3_column_type(_statement, column) == SQLITE_NULL) {
            return {};
        }
        // With no type check, SQLite converts what it finds: an integer 7 reads as the text "7".
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))};
    }

private:
    sqlite3_stmt* _statement;
};

}  // namespace

// For a table without "thumbnail" this gives "SELECT id, url, title, NULL, status, ...", and
// status is still at position 4.
std::string selectAll(const DownloadColumns& columns) {
    std::string sql = "SELECT ";
    for (int column = 0; column < cCount; ++column) {
        if (column > 0) {
            sql += ", ";
        }
        sql += columns.has(kColumnNames[column]) ? kColumnNames[column] : "NULL";
    }
    return sql + " FROM downloads";
}

// The statement must already stand on a row; stepping it is the caller's part. A required column
// the table lacks arrives as null and throws here.
DownloadItem read(sqlite3_stmt* statement) {
    const RowReader row(statement);
    DownloadItem::Utf8Fields f;
    f.id = row.optionalInteger(cId);
    f.url = row.requiredText(cUrl);
    f.title = row.requiredText(cTitle);
    f.thumbnail = row.optionalText(cThumbnail);
    f.status = downloadStatusFromIndex(row.requiredInteger(cStatus));
    f.filePath = row.optionalText(cFilePath);
    f.fileSize = row.optionalInteger(cFileSize);
    f.errorMessage = row.optionalText(cErrorMessage);
    f.createdAtMs = checkedTime(row.requiredInteger(cCreatedAt));
    // The test is for presence, not value, so a stored 0 counts as a completion time.
    if (const std::optional<qint64> completed = row.optionalInteger(cCompletedAt)) {
        f.completedAtMs = checkedTime(*completed);
    }
    f.progress = row.number(cProgress);
    f.formatId = row.optionalText(cFormatId);
    f.videoCodec = row.optionalText(cVideoCodec);
    f.audioCodec = row.optionalText(cAudioCodec);
    f.fileExtension = row.optionalText(cFileExtension);
    f.quality = row.optionalText(cQuality);
    f.downloadType = row.optionalText(cDownloadType);
    f.currentPhase = row.optionalText(cCurrentPhase);
    f.formatLabel = row.optionalText(cFormatLabel);
    f.sourceEngine = row.optionalText(cSourceEngine);
    f.coverPath = row.optionalText(cCoverPath);
    f.subtitlePaths = row.list(cSubtitlePaths);
    f.relatedFilePaths = row.list(cRelatedFilePaths);
    f.publicUris = row.list(cPublicUris);
    f.outputTemplate = row.optionalText(cOutputTemplate);
    // The record is built while the views in `f` still point into the current row.
    return DownloadItem::fromUtf8(f);
}

}  // namespace DownloadRows
