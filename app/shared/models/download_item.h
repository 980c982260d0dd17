#pragma once

#include "shared/models/download_search_key.h"
#include "shared/models/download_status.h"
#include "shared/models/row_values.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string_view>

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
        bool clearErrorMessage = false;
        bool clearCurrentPhase = false;
    };

    DownloadItem();
    // `searchKeys`: where the search key's text goes (many records made in one go share one).
    explicit DownloadItem(Fields fields, DownloadSearchKey::Arena* searchKeys = nullptr);

    const std::optional<qint64>& id() const { return _s->fields.id; }
    const QString& url() const { return _s->fields.url; }
    const QString& title() const { return _s->fields.title; }
    const std::optional<QString>& thumbnail() const { return _s->fields.thumbnail; }
    DownloadStatus status() const { return _s->fields.status; }
    const std::optional<QString>& filePath() const { return _s->fields.filePath; }
    const std::optional<qint64>& fileSize() const { return _s->fields.fileSize; }
    const std::optional<QString>& errorMessage() const { return _s->fields.errorMessage; }
    const QDateTime& createdAt() const { return _s->fields.createdAt; }
    const std::optional<QDateTime>& completedAt() const { return _s->fields.completedAt; }
    double progress() const { return _s->fields.progress; }
    const std::optional<QString>& formatId() const { return _s->fields.formatId; }
    const std::optional<QString>& videoCodec() const { return _s->fields.videoCodec; }
    const std::optional<QString>& audioCodec() const { return _s->fields.audioCodec; }
    const std::optional<QString>& fileExtension() const { return _s->fields.fileExtension; }
    const std::optional<QString>& quality() const { return _s->fields.quality; }
    const std::optional<QString>& downloadType() const { return _s->fields.downloadType; }
    const std::optional<QString>& currentPhase() const { return _s->fields.currentPhase; }
    const std::optional<QString>& formatLabel() const { return _s->fields.formatLabel; }
    const std::optional<QString>& sourceEngine() const { return _s->fields.sourceEngine; }
    const std::optional<QString>& coverPath() const { return _s->fields.coverPath; }
    const QStringList& subtitlePaths() const { return _s->fields.subtitlePaths; }
    const QStringList& relatedFilePaths() const { return _s->fields.relatedFilePaths; }
    const QStringList& publicUris() const { return _s->fields.publicUris; }
    const Fields& fields() const { return _s->fields; }
    // What the library's search reads of the record, made with it (and kept by copies that leave
    // the searched fields as they are).
    const DownloadSearchKey& searchKey() const { return _s->searchKey; }

    DownloadItem copyWith(const Changes& changes) const;

    // The row: the 24 column names in field order; absent values are null, times are epoch
    // milliseconds, the status is its index, the three lists are JSON array texts.
    RowValues::RowMap toMap() const;
    // Reads a row strictly (see RowValues); throws JsonTypeError or ModelErrors::RangeError.
    static DownloadItem fromMap(const RowValues::RowMap& row);
    // A stored path list: empty text, text that is not JSON and JSON that is not an array all
    // read as an empty list; an array's elements become texts in their order.
    static QStringList listFromText(std::string_view text);

    bool operator==(const DownloadItem& other) const;

private:
    struct Stored {
        Fields fields;
        DownloadSearchKey searchKey;
    };

    explicit DownloadItem(std::shared_ptr<const Stored> stored) : _s(std::move(stored)) {}

    // Shared between copies and never changed: a copy of a record, and a list of 100,000 of them
    // growing or being copied, moves one pointer per record.
    std::shared_ptr<const Stored> _s;
};

Q_DECLARE_METATYPE(DownloadItem)
