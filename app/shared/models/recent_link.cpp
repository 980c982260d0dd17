/*
 * Converts a remembered link to and from its database row and unpacks the two JSON texts it
 * carries. fromMap takes those texts as they are; they are parsed only when getFormats or
 * getVideoInfo is called, through decode, so a row with broken JSON still loads and fails later.
 */
#include "shared/models/recent_link.h"

#include "shared/models/json_type_error.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/bounded_json.h"

namespace {

// `what` is a plural noun that completes the message "Stored ... are not valid JSON".
nlohmann::ordered_json decode(const QString& text, const char* what) {
    const std::string bytes = text.toStdString();
    // Nesting is measured on the raw bytes first, so a text that is too deep is refused before a
    // document is built from it.
    if (!BoundedJson::withinNesting(bytes)) {
        throw FormatError(QStringLiteral("Stored ") + QLatin1String(what) + QStringLiteral(" are not valid JSON: ") +
                          BoundedJson::tooDeepMessage());
    }
    try {
        // A parser error leaves as FormatError, so callers need not know the JSON library's
        // exceptions.
        return nlohmann::ordered_json::parse(bytes);
    } catch (const nlohmann::json::parse_error& error) {
        throw FormatError(QStringLiteral("Stored ") + QLatin1String(what) + QStringLiteral(" are not valid JSON: ") +
                          QString::fromUtf8(error.what()));
    }
}

}  // namespace

RecentLink RecentLink::copyWith(qint64 id) const {
    // The original stays unchanged; only the copy carries the new id.
    Fields f = _f;
    f.id = id;
    return RecentLink(std::move(f));
}

QString RecentLink::formatsJsonOf(const QList<VideoFormat>& formats) {
    // Begun as an array because a default JSON value is null: an empty list must give "[]", not
    // "null".
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const VideoFormat& format : formats) {
        list.push_back(format.toJson());
    }
    return QString::fromStdString(list.dump());
}

// operator== compares these maps, so a field left out here is neither stored nor noticed in
// comparisons.
RowValues::RowMap RecentLink::toMap() const {
    using namespace RowValues;
    RowMap row = RowMap::object();
    row["id"] = integerOrNull(_f.id);
    row["url"] = text(_f.url);
    row["title"] = text(_f.title);
    row["thumbnail"] = textOrNull(_f.thumbnail);
    row["formatsJson"] = text(_f.formatsJson);
    row["videoInfoJson"] = text(_f.videoInfoJson);
    // Milliseconds since the epoch, so finer parts of the time are lost and the time zone is not
    // kept.
    row["createdAt"] = _f.createdAt.toMSecsSinceEpoch();
    return row;
}

RecentLink RecentLink::fromMap(const RowValues::RowMap& map) {
    // The keys must match those written by toMap.
    RowValues::Reader row(map);
    Fields f;
    f.id = row.optionalInteger("id");
    f.url = row.requiredText("url");
    f.title = row.requiredText("title");
    f.thumbnail = row.optionalText("thumbnail");
    f.formatsJson = row.requiredText("formatsJson");
    f.videoInfoJson = row.requiredText("videoInfoJson");
    f.createdAt = row.requiredTime("createdAt");
    return RecentLink(std::move(f));
}

QList<nlohmann::ordered_json> RecentLink::getFormats() const {
    const nlohmann::ordered_json decoded = decode(_f.formatsJson, "formats");
    QList<nlohmann::ordered_json> formats;
    if (!decoded.is_array()) {
        return formats;
    }
    for (const auto& element : decoded) {
        // One element of another kind fails the whole call instead of being skipped.
        if (!element.is_object()) {
            throw JsonTypeError(QStringLiteral("formatsJson"), QStringLiteral("an array of objects"));
        }
        formats.append(element);
    }
    return formats;
}

nlohmann::ordered_json RecentLink::getVideoInfo() const {
    nlohmann::ordered_json decoded = decode(_f.videoInfoJson, "video details");
    // Stricter than getFormats, where valid JSON of the wrong outer kind just gives an empty list.
    if (!decoded.is_object()) {
        throw JsonTypeError(QStringLiteral("videoInfoJson"), QStringLiteral("an object"));
    }
    return decoded;
}
