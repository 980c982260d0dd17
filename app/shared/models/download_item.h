#pragma once

#include "shared/models/download_search_key.h"
#include "shared/models/download_status.h"
#include "shared/models/row_values.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <utility>

// One download as the whole application sees it, and one row of the table "downloads".
// A value: nobody changes one in place; every change is a new copy made by copyWith.
class DownloadItem {
public:
    // Everything a record holds, in column order. Used to make a record.
    struct Fields {
        std::optional<qint64> id;
        QString url;
        QString title;
        std::optional<QString> thumbnail;
        DownloadStatus status = DownloadStatus::pending;
        std::optional<QString> filePath;
        std::optional<qint64> fileSize;
        std::optional<QString> errorMessage;
        QDateTime createdAt;
        std::optional<QDateTime> completedAt;
        double progress = 0;
        std::optional<QString> formatId;
        std::optional<QString> videoCodec;
        std::optional<QString> audioCodec;
        std::optional<QString> fileExtension;
        std::optional<QString> quality;
        std::optional<QString> downloadType;
        std::optional<QString> currentPhase;
        std::optional<QString> formatLabel;
        std::optional<QString> sourceEngine;
        std::optional<QString> coverPath;
        QStringList subtitlePaths;
        QStringList relatedFilePaths;
        QStringList publicUris;
        // The yt-dlp output template the download was queued with: every run of it names its
        // file so. Absent for downloads stored before it was kept.
        std::optional<QString> outputTemplate;
    };

    // The values copyWith may replace; an absent value keeps the field. Only the error message
    // and the phase can be emptied, through their flags, which win over a value given with them.
    struct Changes {
        std::optional<qint64> id;
        std::optional<DownloadStatus> status;
        std::optional<QString> filePath;
        std::optional<qint64> fileSize;
        std::optional<QString> errorMessage;
        std::optional<QDateTime> completedAt;
        std::optional<double> progress;
        std::optional<QString> fileExtension;
        std::optional<QString> currentPhase;
        std::optional<QString> coverPath;
        std::optional<QStringList> subtitlePaths;
        std::optional<QStringList> relatedFilePaths;
        std::optional<QString> outputTemplate;
        bool clearErrorMessage = false;
        bool clearCurrentPhase = false;
    };

    // A record's fields as UTF-8 views, as a database row holds them: a long history is packed
    // straight from its rows, each text decoded only when it is read. Lists are their stored
    // JSON array texts.
    struct Utf8Fields {
        std::optional<qint64> id;
        std::string_view url;
        std::string_view title;
        std::optional<std::string_view> thumbnail;
        DownloadStatus status = DownloadStatus::pending;
        std::optional<std::string_view> filePath;
        std::optional<qint64> fileSize;
        std::optional<std::string_view> errorMessage;
        std::optional<qint64> createdAtMs;  // absent: an invalid time
        std::optional<qint64> completedAtMs;
        double progress = 0;
        std::optional<std::string_view> formatId;
        std::optional<std::string_view> videoCodec;
        std::optional<std::string_view> audioCodec;
        std::optional<std::string_view> fileExtension;
        std::optional<std::string_view> quality;
        std::optional<std::string_view> downloadType;
        std::optional<std::string_view> currentPhase;
        std::optional<std::string_view> formatLabel;
        std::optional<std::string_view> sourceEngine;
        std::optional<std::string_view> coverPath;
        std::string_view subtitlePaths;
        std::string_view relatedFilePaths;
        std::string_view publicUris;
        std::optional<std::string_view> outputTemplate;
    };

    // What a walk over the whole list reads of each download. The list model keeps these side
    // by side: with a long history, the library's order, date headings and counts then read one
    // small block instead of a record scattered somewhere on the heap per download.
    struct Summary {
        qint64 createdAtMs = 0;  // createdAtMs()
        qint64 fileSize = 0;     // 0 when the size is not known
        qint64 id = 0;           // meaningful only with hasId
        DownloadStatus status = DownloadStatus::pending;
        bool hasId = false;
    };

    DownloadItem();
    explicit DownloadItem(const Fields& fields);
    // Text that is not whole UTF-8 reads as QString::fromUtf8 reads it.
    static DownloadItem fromUtf8(const Utf8Fields& fields);

    DownloadItem(const DownloadItem& other) noexcept;
    DownloadItem(DownloadItem&& other) noexcept : _r(std::exchange(other._r, nullptr)) {}
    DownloadItem& operator=(const DownloadItem& other) noexcept;
    DownloadItem& operator=(DownloadItem&& other) noexcept;
    ~DownloadItem();

    std::optional<qint64> id() const;
    QString url() const;
    QString title() const;
    std::optional<QString> thumbnail() const;
    DownloadStatus status() const;
    std::optional<QString> filePath() const;
    std::optional<qint64> fileSize() const;
    std::optional<QString> errorMessage() const;
    // In UTC for a record read from the database; screens show it in local time.
    QDateTime createdAt() const;
    // createdAt() as epoch milliseconds, read in place: the list's order and date groups read it
    // for every record.
    qint64 createdAtMs() const;
    std::optional<QDateTime> completedAt() const;
    double progress() const;
    std::optional<QString> formatId() const;
    std::optional<QString> videoCodec() const;
    std::optional<QString> audioCodec() const;
    std::optional<QString> fileExtension() const;
    std::optional<QString> quality() const;
    std::optional<QString> downloadType() const;
    std::optional<QString> currentPhase() const;
    std::optional<QString> formatLabel() const;
    std::optional<QString> sourceEngine() const;
    std::optional<QString> coverPath() const;
    QStringList subtitlePaths() const;
    QStringList relatedFilePaths() const;
    QStringList publicUris() const;
    std::optional<QString> outputTemplate() const;
    Fields fields() const;
    Summary summary() const;
    // What the library's search and its order by title read of the record, without decoding:
    // good while the record lives.
    DownloadSearchKey searchKey() const;

    DownloadItem copyWith(const Changes& changes) const;

    // The row: the 25 column names in field order; absent values are null, times are epoch
    // milliseconds, the status is its index, the three lists are JSON array texts.
    RowValues::RowMap toMap() const;
    // Reads a row strictly (see RowValues); throws JsonTypeError or ModelErrors::RangeError.
    static DownloadItem fromMap(const RowValues::RowMap& row);
    // A stored path list: empty text, text that is not JSON and JSON that is not an array all
    // read as an empty list; an array's elements become texts in their order.
    static QStringList listFromText(std::string_view text);

    bool operator==(const DownloadItem& other) const;

private:
    // The record packed in one block: the numbers, then every text as UTF-8 (see the source).
    // A loaded history of 100,000 downloads holds one such block per download.
    struct Record;

    explicit DownloadItem(Record* record) : _r(record) {}
    std::string_view packedText(int slot) const;
    std::optional<QString> optionalText(int slot) const;
    QStringList list(int slot) const;

    // Shared between copies and never changed: a copy of a record, and a list of 100,000 of them
    // growing or being copied, moves one pointer per record.
    Record* _r;
};

// One pointer: a list moves its records as bytes.
Q_DECLARE_TYPEINFO(DownloadItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(DownloadItem)
