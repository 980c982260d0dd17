#include "shared/models/download_item.h"

#include "shared/models/model_errors.h"

namespace {

using RowValues::RowMap;

RowMap listText(const QStringList& values) {
    RowMap array = RowMap::array();
    for (const QString& value : values) {
        array.push_back(value.toStdString());
    }
    return array.dump();
}

// A list column: null, empty text, text that is not JSON and JSON that is not an array all
// read as an empty list; an array's elements become texts in their order.
QStringList readList(const RowMap& row, const char* key) {
    const RowMap& value = RowValues::valueOrNull(row, key);
    if (value.is_null()) {
        return {};
    }
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (text.empty()) {
        return {};
    }
    const RowMap decoded = RowMap::parse(text, nullptr, false);
    if (!decoded.is_array()) {
        return {};
    }
    QStringList result;
    result.reserve(static_cast<qsizetype>(decoded.size()));
    for (const RowMap& element : decoded) {
        result.append(QString::fromStdString(element.is_string() ? element.get<std::string>() : element.dump()));
    }
    return result;
}

double readProgress(const RowMap& row) {
    const RowMap& value = RowValues::valueOrNull(row, "progress");
    if (value.is_null()) {
        return 0;
    }
    if (!value.is_number()) {
        throw ModelErrors::TypeError("Column 'progress' must hold a number");
    }
    return value.get<double>();
}

template <typename Field, typename Value>
void replace(Field& field, const std::optional<Value>& value) {
    if (value) {
        field = *value;
    }
}

}  // namespace

DownloadItem DownloadItem::copyWith(const Changes& changes) const {
    Fields f = _f;
    replace(f.id, changes.id);
    replace(f.status, changes.status);
    replace(f.filePath, changes.filePath);
    replace(f.fileSize, changes.fileSize);
    replace(f.errorMessage, changes.errorMessage);
    replace(f.completedAt, changes.completedAt);
    replace(f.progress, changes.progress);
    replace(f.fileExtension, changes.fileExtension);
    replace(f.currentPhase, changes.currentPhase);
    replace(f.coverPath, changes.coverPath);
    replace(f.subtitlePaths, changes.subtitlePaths);
    replace(f.relatedFilePaths, changes.relatedFilePaths);
    if (changes.clearErrorMessage) {
        f.errorMessage.reset();
    }
    if (changes.clearCurrentPhase) {
        f.currentPhase.reset();
    }
    return DownloadItem(std::move(f));
}

RowMap DownloadItem::toMap() const {
    using namespace RowValues;
    RowMap row = RowMap::object();
    row["id"] = integerOrNull(_f.id);
    row["url"] = text(_f.url);
    row["title"] = text(_f.title);
    row["thumbnail"] = textOrNull(_f.thumbnail);
    row["status"] = static_cast<qint64>(_f.status);
    row["filePath"] = textOrNull(_f.filePath);
    row["fileSize"] = integerOrNull(_f.fileSize);
    row["errorMessage"] = textOrNull(_f.errorMessage);
    row["createdAt"] = _f.createdAt.toMSecsSinceEpoch();
    row["completedAt"] = timeOrNull(_f.completedAt);
    row["progress"] = _f.progress;
    row["formatId"] = textOrNull(_f.formatId);
    row["videoCodec"] = textOrNull(_f.videoCodec);
    row["audioCodec"] = textOrNull(_f.audioCodec);
    row["fileExtension"] = textOrNull(_f.fileExtension);
    row["quality"] = textOrNull(_f.quality);
    row["downloadType"] = textOrNull(_f.downloadType);
    row["currentPhase"] = textOrNull(_f.currentPhase);
    row["formatLabel"] = textOrNull(_f.formatLabel);
    row["sourceEngine"] = textOrNull(_f.sourceEngine);
    row["coverPath"] = textOrNull(_f.coverPath);
    row["subtitlePaths"] = listText(_f.subtitlePaths);
    row["relatedFilePaths"] = listText(_f.relatedFilePaths);
    row["publicUris"] = listText(_f.publicUris);
    return row;
}

DownloadItem DownloadItem::fromMap(const RowMap& row) {
    using namespace RowValues;
    Fields f;
    f.id = optionalInteger(row, "id");
    f.url = requiredText(row, "url");
    f.title = requiredText(row, "title");
    f.thumbnail = optionalText(row, "thumbnail");
    f.status = downloadStatusFromIndex(requiredInteger(row, "status"));
    f.filePath = optionalText(row, "filePath");
    f.fileSize = optionalInteger(row, "fileSize");
    f.errorMessage = optionalText(row, "errorMessage");
    f.createdAt = requiredTime(row, "createdAt");
    f.completedAt = optionalTime(row, "completedAt");
    f.progress = readProgress(row);
    f.formatId = optionalText(row, "formatId");
    f.videoCodec = optionalText(row, "videoCodec");
    f.audioCodec = optionalText(row, "audioCodec");
    f.fileExtension = optionalText(row, "fileExtension");
    f.quality = optionalText(row, "quality");
    f.downloadType = optionalText(row, "downloadType");
    f.currentPhase = optionalText(row, "currentPhase");
    f.formatLabel = optionalText(row, "formatLabel");
    f.sourceEngine = optionalText(row, "sourceEngine");
    f.coverPath = optionalText(row, "coverPath");
    f.subtitlePaths = readList(row, "subtitlePaths");
    f.relatedFilePaths = readList(row, "relatedFilePaths");
    f.publicUris = readList(row, "publicUris");
    return DownloadItem(std::move(f));
}

bool DownloadItem::operator==(const DownloadItem& other) const {
    return toMap() == other.toMap();
}
