#pragma once

#include "shared/models/row_values.h"
#include "shared/models/video_format.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// A link that was inspected successfully, remembered with its formats and information so that
// it can be reopened without probing again. One row of the table "recent_links".
class RecentLink {
public:
    struct Fields {
        std::optional<qint64> id;
        QString url;
        QString title;
        std::optional<QString> thumbnail;
        QString formatsJson;    // JSON array of format objects
        QString videoInfoJson;  // JSON object: the video-information map
        QDateTime createdAt;
    };

    RecentLink() = default;
    explicit RecentLink(Fields fields) : _f(std::move(fields)) {}

    const std::optional<qint64>& id() const { return _f.id; }
    const QString& url() const { return _f.url; }
    const QString& title() const { return _f.title; }
    const std::optional<QString>& thumbnail() const { return _f.thumbnail; }
    const QString& formatsJson() const { return _f.formatsJson; }
    const QString& videoInfoJson() const { return _f.videoInfoJson; }
    const QDateTime& createdAt() const { return _f.createdAt; }

    RecentLink copyWith(qint64 id) const;

    // The stored form of a format list (one object of the 25 format keys per format).
    static QString formatsJsonOf(const QList<VideoFormat>& formats);

    RowValues::RowMap toMap() const;
    // Reads a row strictly; throws JsonTypeError or ModelErrors::RangeError.
    static RecentLink fromMap(const RowValues::RowMap& row);

    // The stored formats: the elements of a JSON array, each of which must be an object
    // (JsonTypeError otherwise); anything but an array gives none. Invalid JSON: FormatError.
    QList<nlohmann::ordered_json> getFormats() const;
    // The stored video-information map; JsonTypeError unless it is an object, FormatError for
    // invalid JSON.
    nlohmann::ordered_json getVideoInfo() const;

    bool operator==(const RecentLink& other) const { return toMap() == other.toMap(); }

private:
    Fields _f;
};

Q_DECLARE_METATYPE(RecentLink)
