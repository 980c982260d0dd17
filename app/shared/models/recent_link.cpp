#include "shared/models/recent_link.h"

#include "shared/models/model_errors.h"

namespace {

nlohmann::ordered_json decode(const QString& text, const char* what) {
    try {
        return nlohmann::ordered_json::parse(text.toStdString());
    } catch (const nlohmann::json::parse_error& error) {
        throw ModelErrors::FormatError(std::string("Stored ") + what + " are not valid JSON: " + error.what());
    }
}

}  // namespace

RecentLink RecentLink::copyWith(qint64 id) const {
    Fields f = _f;
    f.id = id;
    return RecentLink(std::move(f));
}

RowValues::RowMap RecentLink::toMap() const {
    using namespace RowValues;
    RowMap row = RowMap::object();
    row["id"] = integerOrNull(_f.id);
    row["url"] = text(_f.url);
    row["title"] = text(_f.title);
    row["thumbnail"] = textOrNull(_f.thumbnail);
    row["formatsJson"] = text(_f.formatsJson);
    row["videoInfoJson"] = text(_f.videoInfoJson);
    row["createdAt"] = _f.createdAt.toMSecsSinceEpoch();
    return row;
}

RecentLink RecentLink::fromMap(const RowValues::RowMap& row) {
    using namespace RowValues;
    Fields f;
    f.id = optionalInteger(row, "id");
    f.url = requiredText(row, "url");
    f.title = requiredText(row, "title");
    f.thumbnail = optionalText(row, "thumbnail");
    f.formatsJson = requiredText(row, "formatsJson");
    f.videoInfoJson = requiredText(row, "videoInfoJson");
    f.createdAt = requiredTime(row, "createdAt");
    return RecentLink(std::move(f));
}

QList<nlohmann::ordered_json> RecentLink::getFormats() const {
    const nlohmann::ordered_json decoded = decode(_f.formatsJson, "formats");
    QList<nlohmann::ordered_json> formats;
    if (!decoded.is_array()) {
        return formats;
    }
    for (const auto& element : decoded) {
        if (!element.is_object()) {
            throw ModelErrors::TypeError("Every stored format must be a JSON object");
        }
        formats.append(element);
    }
    return formats;
}

nlohmann::ordered_json RecentLink::getVideoInfo() const {
    nlohmann::ordered_json decoded = decode(_f.videoInfoJson, "video details");
    if (!decoded.is_object()) {
        throw ModelErrors::TypeError("The stored video details must be a JSON object");
    }
    return decoded;
}
