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

DownloadSearchKey searchKeyOf(const DownloadItem::Fields& f, DownloadSearchKey::Arena* arena = nullptr) {
    static const QString none;
    return DownloadSearchKey(f.title, f.url, f.formatLabel ? *f.formatLabel : none, f.quality ? *f.quality : none,
                             f.fileExtension ? *f.fileExtension : none, arena);
}

}  // namespace

DownloadItem::DownloadItem() {
    static const std::shared_ptr<const Stored> empty = std::make_shared<const Stored>();
    _s = empty;
}

DownloadItem::DownloadItem(Fields fields, DownloadSearchKey::Arena* searchKeys) {
    DownloadSearchKey key = searchKeyOf(fields, searchKeys);
    _s = std::make_shared<const Stored>(Stored{std::move(fields), std::move(key)});
}

DownloadItem DownloadItem::copyWith(const Changes& changes) const {
    Fields f = _s->fields;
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
    // Of the searched fields only the file type can change here; a progress line keeps the key.
    if (f.fileExtension != _s->fields.fileExtension) {
        return DownloadItem(std::move(f));
    }
    return DownloadItem(std::make_shared<const Stored>(Stored{std::move(f), _s->searchKey}));
}

RowMap DownloadItem::toMap() const {
    using namespace RowValues;
    RowMap row = RowMap::object();
    row["id"] = integerOrNull(_s->fields.id);
    row["url"] = text(_s->fields.url);
    row["title"] = text(_s->fields.title);
    row["thumbnail"] = textOrNull(_s->fields.thumbnail);
    row["status"] = static_cast<qint64>(_s->fields.status);
    row["filePath"] = textOrNull(_s->fields.filePath);
    row["fileSize"] = integerOrNull(_s->fields.fileSize);
    row["errorMessage"] = textOrNull(_s->fields.errorMessage);
    row["createdAt"] = _s->fields.createdAt.toMSecsSinceEpoch();
    row["completedAt"] = timeOrNull(_s->fields.completedAt);
    row["progress"] = _s->fields.progress;
    row["formatId"] = textOrNull(_s->fields.formatId);
    row["videoCodec"] = textOrNull(_s->fields.videoCodec);
    row["audioCodec"] = textOrNull(_s->fields.audioCodec);
    row["fileExtension"] = textOrNull(_s->fields.fileExtension);
    row["quality"] = textOrNull(_s->fields.quality);
    row["downloadType"] = textOrNull(_s->fields.downloadType);
    row["currentPhase"] = textOrNull(_s->fields.currentPhase);
    row["formatLabel"] = textOrNull(_s->fields.formatLabel);
    row["sourceEngine"] = textOrNull(_s->fields.sourceEngine);
    row["coverPath"] = textOrNull(_s->fields.coverPath);
    row["subtitlePaths"] = listText(_s->fields.subtitlePaths);
    row["relatedFilePaths"] = listText(_s->fields.relatedFilePaths);
    row["publicUris"] = listText(_s->fields.publicUris);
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
    if (_s == other._s) {
        return true;
    }
    return toMap() == other.toMap();
}
