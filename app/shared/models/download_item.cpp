#include "shared/models/download_item.h"

#include "shared/models/json_type_error.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/held_text.h"

namespace {

using RowValues::RowMap;

RowMap listText(const QStringList& values) {
    RowMap array = RowMap::array();
    for (const QString& value : values) {
        array.push_back(value.toStdString());
    }
    return array.dump();
}

// A list column: null reads as an empty list, anything else as DownloadItem::listFromText.
QStringList readList(RowValues::Reader& row, const char* key) {
    const RowMap& value = row.value(key);
    if (value.is_null()) {
        return {};
    }
    return DownloadItem::listFromText(value.is_string() ? value.get<std::string>() : value.dump());
}

double readProgress(RowValues::Reader& row) {
    const RowMap& value = row.value("progress");
    if (value.is_null()) {
        return 0;
    }
    if (!value.is_number()) {
        throw JsonTypeError(QStringLiteral("progress"), QStringLiteral("a number"));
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

DownloadItem::DownloadItem() {
    static const std::shared_ptr<const Fields> empty = std::make_shared<const Fields>();
    _f = empty;
}

DownloadItem DownloadItem::copyWith(const Changes& changes) const {
    Fields f = *_f;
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
    row["id"] = integerOrNull(_f->id);
    row["url"] = text(_f->url);
    row["title"] = text(_f->title);
    row["thumbnail"] = textOrNull(_f->thumbnail);
    row["status"] = static_cast<qint64>(_f->status);
    row["filePath"] = textOrNull(_f->filePath);
    row["fileSize"] = integerOrNull(_f->fileSize);
    row["errorMessage"] = textOrNull(_f->errorMessage);
    row["createdAt"] = _f->createdAt.toMSecsSinceEpoch();
    row["completedAt"] = timeOrNull(_f->completedAt);
    row["progress"] = _f->progress;
    row["formatId"] = textOrNull(_f->formatId);
    row["videoCodec"] = textOrNull(_f->videoCodec);
    row["audioCodec"] = textOrNull(_f->audioCodec);
    row["fileExtension"] = textOrNull(_f->fileExtension);
    row["quality"] = textOrNull(_f->quality);
    row["downloadType"] = textOrNull(_f->downloadType);
    row["currentPhase"] = textOrNull(_f->currentPhase);
    row["formatLabel"] = textOrNull(_f->formatLabel);
    row["sourceEngine"] = textOrNull(_f->sourceEngine);
    row["coverPath"] = textOrNull(_f->coverPath);
    row["subtitlePaths"] = listText(_f->subtitlePaths);
    row["relatedFilePaths"] = listText(_f->relatedFilePaths);
    row["publicUris"] = listText(_f->publicUris);
    return row;
}

DownloadItem DownloadItem::fromMap(const RowMap& map) {
    RowValues::Reader row(map);
    Fields f;
    f.id = row.optionalInteger("id");
    f.url = row.requiredText("url");
    f.title = row.requiredText("title");
    f.thumbnail = row.optionalText("thumbnail");
    f.status = downloadStatusFromIndex(row.requiredInteger("status"));
    f.filePath = row.optionalText("filePath");
    f.fileSize = row.optionalInteger("fileSize");
    f.errorMessage = row.optionalText("errorMessage");
    f.createdAt = row.requiredTime("createdAt");
    f.completedAt = row.optionalTime("completedAt");
    f.progress = readProgress(row);
    f.formatId = row.optionalText("formatId");
    f.videoCodec = row.optionalText("videoCodec");
    f.audioCodec = row.optionalText("audioCodec");
    f.fileExtension = row.optionalText("fileExtension");
    f.quality = row.optionalText("quality");
    f.downloadType = row.optionalText("downloadType");
    f.currentPhase = row.optionalText("currentPhase");
    f.formatLabel = row.optionalText("formatLabel");
    f.sourceEngine = row.optionalText("sourceEngine");
    f.coverPath = row.optionalText("coverPath");
    f.subtitlePaths = readList(row, "subtitlePaths");
    f.relatedFilePaths = readList(row, "relatedFilePaths");
    f.publicUris = readList(row, "publicUris");
    return DownloadItem(std::move(f));
}

namespace {

// The form the application itself writes: ["a","b"] with nothing escaped. Its quotes can only
// be the strings' own (an escaped quote brings a backslash), so the texts lie between them.
std::optional<QStringList> plainList(std::string_view text) {
    if (text.size() < 4 || !text.starts_with("[\"") || !text.ends_with("\"]")) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        }
    }
    std::string_view rest = text.substr(2, text.size() - 4);
    QStringList result;
    // Sized once: most lists hold one path, and a grown list would hold room for more.
    qsizetype separators = 0;
    for (std::size_t at = rest.find("\",\""); at != std::string_view::npos; at = rest.find("\",\"", at + 3)) {
        ++separators;
    }
    result.reserve(separators + 1);
    while (true) {
        const std::size_t quote = rest.find('"');
        if (quote == std::string_view::npos) {
            result.append(heldText(rest.data(), static_cast<qsizetype>(rest.size())));
            return result;
        }
        if (rest.substr(quote, 3) != "\",\"") {
            return std::nullopt;
        }
        result.append(heldText(rest.data(), static_cast<qsizetype>(quote)));
        rest = rest.substr(quote + 3);
    }
}

}  // namespace

QStringList DownloadItem::listFromText(std::string_view text) {
    if (text.empty() || text == "[]") {
        return {};
    }
    if (std::optional<QStringList> plain = plainList(text)) {
        return *std::move(plain);
    }
    const RowMap decoded = BoundedJson::parseOrDiscarded<RowMap>(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!decoded.is_array()) {
        return {};
    }
    QStringList result;
    result.reserve(static_cast<qsizetype>(decoded.size()));
    for (const RowMap& element : decoded) {
        const std::string value = element.is_string() ? element.get<std::string>() : element.dump();
        result.append(heldText(value.data(), static_cast<qsizetype>(value.size())));
    }
    return result;
}

bool DownloadItem::operator==(const DownloadItem& other) const {
    if (_f == other._f) {
        return true;
    }
    return toMap() == other.toMap();
}
