/*
 * Packs one download into a single heap block, a fixed head followed by length-prefixed UTF-8
 * texts, and decodes values from it when they are asked for. Every way in ends in fromUtf8:
 * decoded fields and JSON rows are first encoded, while UTF-8 views go there directly. Copies
 * share the block through an atomic count and the last owner frees it, so a change means decoding
 * all fields, altering them and packing a new block. Reading depends on the slot order used in
 * writing, because a text is found by walking past those before it.
 */
#include "shared/models/download_item.h"

#include "shared/models/json_type_error.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/held_text.h"

#include <algorithm>
#include <atomic>

namespace {

using RowValues::RowMap;

// A list column: null reads as an empty list, anything else as DownloadItem::listFromText.
QStringList readList(RowValues::Reader& row, const char* key) {
    const RowMap& value = row.value(key);
    if (value.is_null()) {
        return {};
    }
    // A list held as text and one held as a real JSON array read alike, as the array is dumped to
    // text first. A number such as 7 becomes text that is no array, and so an empty list.
    return DownloadItem::listFromText(value.is_string() ? value.get<std::string>() : value.dump());
}

// Null reads as 0. Integers are taken as well as fractions, so 50 gives 50.0, but the text "50"
// throws.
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

// Assigns only when a value was given, which also fills a field that is itself optional. It cannot
// make a field absent again; copyWith does that through its clear flags.
template <typename Field, typename Value>
void replace(Field& field, const std::optional<Value>& value) {
    if (value) {
        field = *value;
    }
}

// Where each text of a record lies among its packed texts. The five the search reads come
// first, so that the search finds them without walking the others; the lower-cased copies of
// those five that need one (DownloadSearchKey::needsLoweredCopy) come last, and only when kept.
enum Slot : int {
    // The numbering is the packing order: fromUtf8 writes from slot 0 upwards and packedText
    // counts its way to a slot. The order of the first five is also the one in which searchKey
    // hands them to DownloadSearchKey.
    sTitle,
    sUrl,
    sFormatLabel,
    sQuality,
    sFileExtension,
    sThumbnail,
    sFilePath,
    sErrorMessage,
    sFormatId,
    sVideoCodec,
    sAudioCodec,
    sDownloadType,
    sCurrentPhase,
    sSourceEngine,
    sCoverPath,
    sOutputTemplate,
    sSubtitlePaths,
    sRelatedFilePaths,
    sPublicUris,
    // A lower-cased copy has the slot of its original plus sLoweredTitle: sQuality is 3, so its
    // copy is 19 + 3 = 22.
    sLoweredTitle,
    // The counts follow from the order above: 5 searched texts, 19 stored texts, and 19 + 5 = 24
    // slots with the copies.
    sSearchedCount = sFileExtension + 1,
    sStoredCount = sLoweredTitle,
    sCount = sLoweredTitle + sSearchedCount,
};

// Bits of Record::present: a bit per text slot that holds a value (a text always has its
// length written; a lower-cased copy only when its bit is set), then the numbers that may be
// absent.
constexpr quint32 slotBit(int slot) {
    return 1u << slot;
}
// Slots take bits 0 to 23, so the flags of the numbers begin at 24.
constexpr quint32 kHasId = 1u << 24;
constexpr quint32 kHasCreatedAt = 1u << 25;
constexpr quint32 kHasCompletedAt = 1u << 26;
constexpr quint32 kHasFileSize = 1u << 27;
// Five ones shifted up by 19, which are bits 19 to 23.
constexpr quint32 kLoweredCopies = ((1u << sSearchedCount) - 1) << sLoweredTitle;
// A 25th slot would share its bit with kHasId, and a text would then pass for an id.
static_assert(sCount <= 24);

// The bytes writeText spends on a length, seven bits in each: 1 for 0 to 127, 2 for 128 to 16383.
// The two must agree, since fromUtf8 sizes the block with this and writeText checks no bounds.
std::size_t lengthSize(std::size_t length) {
    std::size_t size = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++size;
    }
    return size;
}

// Writes the length seven bits at a time, lowest first, with the top bit set on each byte but the
// last, then the text without a terminator. A length of 300 becomes 0xAC 0x02: its low seven bits
// are 0x2C, marked with 0x80, and 300 >> 7 is 2. Returns the place for the next text.
char* writeText(char* to, std::string_view text) {
    std::size_t length = text.size();
    while (length >= 0x80) {
        *to++ = static_cast<char>(0x80 | (length & 0x7F));
        length >>= 7;
    }
    *to++ = static_cast<char>(length);
    return std::copy(text.begin(), text.end(), to);
}

// The text at `at`; moves `at` past it.
std::string_view readText(const char*& at) {
    // Undoes writeText: 0xAC 0x02 gives 0x2C + (2 << 7) = 44 + 256 = 300. The end of the block is
    // not known here, so a caller must not ask for more texts than were written.
    std::size_t length = 0;
    int shift = 0;
    unsigned char byte = 0;
    do {
        byte = static_cast<unsigned char>(*at++);
        length |= std::size_t(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    const std::string_view text(at, length);
    at += length;
    return text;
}

// Bytes that are not valid UTF-8 become replacement characters rather than an error, which
// fromUtf8 relies on to repair its texts.
QString decoded(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// An empty list gives empty text, not "[]", and so costs one length byte in a record. Other lists
// are dumped without spaces, as ["a","b"], the form plainList can split without a JSON parser.
std::string listText(const QStringList& values) {
    if (values.isEmpty()) {
        return {};
    }
    RowMap array = RowMap::array();
    for (const QString& value : values) {
        array.push_back(value.toStdString());
    }
    return array.dump();
}

}  // namespace

// The head of the block. The texts follow in the same allocation and sizeof(Record) does not count
// them, so a record can be made only where their size is known, in fromUtf8.
struct DownloadItem::Record {
    // The number of owners. Once there may be a second one, this is the only member that still
    // changes.
    std::atomic<int> references;
    quint32 present;
    qint64 id;
    // Made once: the list's order and date groups read the time of every record.
    QDateTime createdAt;
    // Invalid when absent; the bit in present decides what completedAt() returns.
    QDateTime completedAt;
    qint64 fileSize;
    double progress;
    DownloadStatus status;

    // The first byte after the head. Chars need no alignment, so the texts start there without
    // padding.
    const char* texts() const { return reinterpret_cast<const char*>(this + 1); }
};

DownloadItem::DownloadItem() {
    // Every empty record shares one block, which lives for the whole run.
    static Record* const empty = [] {
        // fromUtf8 must not use the default constructor, or this initialiser would enter itself.
        // Taking the pointer out leaves made with nothing to release, so the first reference stays
        // with the static and the count never falls to zero.
        DownloadItem made = fromUtf8({});
        return std::exchange(made._r, nullptr);
    }();
    empty->references.fetch_add(1, std::memory_order_relaxed);
    _r = empty;
}

DownloadItem::DownloadItem(const Fields& f) {
    const auto utf8 = [](const std::optional<QString>& text) -> std::optional<QByteArray> {
        return text ? std::optional(text->toUtf8()) : std::nullopt;
    };
    const auto view = [](const std::optional<QByteArray>& bytes) -> std::optional<std::string_view> {
        return bytes ? std::optional(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))
                     : std::nullopt;
    };
    // These locals own the encoded bytes that packed only views, so they must outlive the call to
    // fromUtf8, which copies them.
    const QByteArray url = f.url.toUtf8();
    const QByteArray title = f.title.toUtf8();
    // The entries are picked by position below, so one inserted in the middle shifts the index of
    // all that follow.
    const std::array texts{utf8(f.thumbnail),    utf8(f.filePath),      utf8(f.errorMessage),  utf8(f.formatId),
                           utf8(f.videoCodec),   utf8(f.audioCodec),    utf8(f.fileExtension), utf8(f.quality),
                           utf8(f.downloadType), utf8(f.currentPhase),  utf8(f.formatLabel),   utf8(f.sourceEngine),
                           utf8(f.coverPath),    utf8(f.outputTemplate)};
    const std::array lists{listText(f.subtitlePaths), listText(f.relatedFilePaths), listText(f.publicUris)};
    // An invalid time is passed on as absent, even when completedAt holds one.
    Utf8Fields packed{
        .id = f.id,
        .url = std::string_view(url.constData(), static_cast<std::size_t>(url.size())),
        .title = std::string_view(title.constData(), static_cast<std::size_t>(title.size())),
        .thumbnail = view(texts[0]),
        .status = f.status,
        .filePath = view(texts[1]),
        .fileSize = f.fileSize,
        .errorMessage = view(texts[2]),
        .createdAtMs = f.createdAt.isValid() ? std::optional(f.createdAt.toMSecsSinceEpoch()) : std::nullopt,
        .completedAtMs = f.completedAt && f.completedAt->isValid() ? std::optional(f.completedAt->toMSecsSinceEpoch())
                                                                   : std::nullopt,
        .progress = f.progress,
        .formatId = view(texts[3]),
        .videoCodec = view(texts[4]),
        .audioCodec = view(texts[5]),
        .fileExtension = view(texts[6]),
        .quality = view(texts[7]),
        .downloadType = view(texts[8]),
        .currentPhase = view(texts[9]),
        .formatLabel = view(texts[10]),
        .sourceEngine = view(texts[11]),
        .coverPath = view(texts[12]),
        .subtitlePaths = lists[0],
        .relatedFilePaths = lists[1],
        .publicUris = lists[2],
        .outputTemplate = view(texts[13]),
    };
    // The block changes hands with its count still at 1, as made is left null.
    DownloadItem made = fromUtf8(packed);
    _r = std::exchange(made._r, nullptr);
    // The times as given, in their own time zone.
    if (_r->present & kHasCreatedAt) {
        _r->createdAt = f.createdAt;
    }
    // The bit is set only if completedAt was given and valid, so there is a value to read.
    if (_r->present & kHasCompletedAt) {
        _r->completedAt = *f.completedAt;
    }
}

// Places the texts by slot, repairs bad UTF-8, adds the lower-cased copies, then measures,
// allocates and writes. The caller's views need to last only until this returns.
DownloadItem DownloadItem::fromUtf8(const Utf8Fields& f) {
    std::array<std::optional<std::string_view>, sCount> texts{};
    // Assigning a plain view fills the optional, so title, url and the three lists have their bit
    // set even when empty.
    texts[sTitle] = f.title;
    texts[sUrl] = f.url;
    texts[sFormatLabel] = f.formatLabel;
    texts[sQuality] = f.quality;
    texts[sFileExtension] = f.fileExtension;
    texts[sThumbnail] = f.thumbnail;
    texts[sFilePath] = f.filePath;
    texts[sErrorMessage] = f.errorMessage;
    texts[sFormatId] = f.formatId;
    texts[sVideoCodec] = f.videoCodec;
    texts[sAudioCodec] = f.audioCodec;
    texts[sDownloadType] = f.downloadType;
    texts[sCurrentPhase] = f.currentPhase;
    texts[sSourceEngine] = f.sourceEngine;
    texts[sCoverPath] = f.coverPath;
    texts[sOutputTemplate] = f.outputTemplate;
    texts[sSubtitlePaths] = f.subtitlePaths;
    texts[sRelatedFilePaths] = f.relatedFilePaths;
    texts[sPublicUris] = f.publicUris;
    // Text that is not whole UTF-8 is kept as decoding and encoding it again leaves it, so that
    // the search and the order by title see what a screen shows.
    std::array<std::string, sCount> owned;
    for (int slot = 0; slot < sStoredCount; ++slot) {
        std::optional<std::string_view>& text = texts[slot];
        if (text && !QByteArrayView(text->data(), static_cast<qsizetype>(text->size())).isValidUtf8()) {
            owned[slot] = decoded(*text).toStdString();
            // The view now points into owned, whose strings stay in place because the array never
            // grows; a moved short string would leave the view dangling.
            text = owned[slot];
        }
    }
    // Comes after the repair, so that each copy is made from the text as it is stored.
    for (int slot = 0; slot < sSearchedCount; ++slot) {
        if (texts[slot] && DownloadSearchKey::needsLoweredCopy(*texts[slot])) {
            owned[sLoweredTitle + slot] = DownloadSearchKey::loweredUtf8(*texts[slot]);
            texts[sLoweredTitle + slot] = owned[sLoweredTitle + slot];
        }
    }
    // Presence is tested, not value: an id of 0 sets its bit and stays distinct from no id.
    quint32 present = (f.id ? kHasId : 0) | (f.createdAtMs ? kHasCreatedAt : 0) |
                      (f.completedAtMs ? kHasCompletedAt : 0) | (f.fileSize ? kHasFileSize : 0);
    std::size_t size = 0;
    for (int slot = 0; slot < sCount; ++slot) {
        if (texts[slot]) {
            present |= slotBit(slot);
        }
        // An absent stored text still takes a length byte of 0, so that walking can count its
        // slot; a lower-cased copy that is not kept takes nothing. The writing loop below must use
        // the same condition, or it would not fit the measured size.
        if (texts[slot] || slot < sStoredCount) {
            const std::size_t length = texts[slot] ? texts[slot]->size() : 0;
            size += lengthSize(length) + length;
        }
    }
    // Head and texts share this one raw allocation, so the destructor has to run ~Record and
    // ::operator delete itself.
    void* memory = ::operator new(sizeof(Record) + size);
    auto* record = new (memory)
        Record{.references = 1,
               .present = present,
               .id = f.id.value_or(0),
               .createdAt = f.createdAtMs ? QDateTime::fromMSecsSinceEpoch(*f.createdAtMs, Qt::UTC) : QDateTime(),
               .completedAt = f.completedAtMs ? QDateTime::fromMSecsSinceEpoch(*f.completedAtMs, Qt::UTC) : QDateTime(),
               .fileSize = f.fileSize.value_or(0),
               .progress = f.progress,
               .status = f.status};
    char* to = reinterpret_cast<char*>(record + 1);
    for (int slot = 0; slot < sCount; ++slot) {
        if (texts[slot] || slot < sStoredCount) {
            to = writeText(to, texts[slot].value_or(std::string_view()));
        }
    }
    // Takes over the reference already counted as 1, without adding another.
    return DownloadItem(record);
}

// Relaxed order is enough, because other holds a reference and the count cannot reach zero
// meanwhile. Copying a moved-from item gives another null one.
DownloadItem::DownloadItem(const DownloadItem& other) noexcept : _r(other._r) {
    if (_r) {
        _r->references.fetch_add(1, std::memory_order_relaxed);
    }
}

DownloadItem& DownloadItem::operator=(const DownloadItem& other) noexcept {
    // The new reference is taken before the old one is dropped, so assigning an item to itself
    // keeps its record. The old one is released as copy goes out of scope.
    DownloadItem copy(other);
    std::swap(_r, copy._r);
    return *this;
}

DownloadItem& DownloadItem::operator=(DownloadItem&& other) noexcept {
    // The record held so far is not released here but lives on in other until that lets go of it.
    std::swap(_r, other._r);
    return *this;
}

DownloadItem::~DownloadItem() {
    // fetch_sub returns the count before the subtraction, so 1 means the last owner.
    // Acquire-release order puts the other owners' use of the block before its end.
    if (_r && _r->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        _r->~Record();
        ::operator delete(_r);
    }
}

// Walks from the first text, as only its length tells where the next begins: slot 2 takes three
// reads. The slot must be below sStoredCount, since a lower-cased copy that was not kept has no
// length byte and would upset the count. The view is good only while the record lives.
std::string_view DownloadItem::packedText(int slot) const {
    if (!_r) {
        return {};
    }
    const char* at = _r->texts();
    std::string_view found;
    for (int walked = 0; walked <= slot; ++walked) {
        found = readText(at);
    }
    return found;
}

// Absent and empty texts are both packed with length 0; the bit tells them apart.
std::optional<QString> DownloadItem::optionalText(int slot) const {
    if (!_r || !(_r->present & slotBit(slot))) {
        return std::nullopt;
    }
    return decoded(packedText(slot));
}

// The list is parsed anew on each call, so a caller that loops over it should keep the result.
QStringList DownloadItem::list(int slot) const {
    return listFromText(packedText(slot));
}

std::optional<qint64> DownloadItem::id() const {
    return _r && (_r->present & kHasId) ? std::optional(_r->id) : std::nullopt;
}

QString DownloadItem::url() const {
    return decoded(packedText(sUrl));
}

QString DownloadItem::title() const {
    return decoded(packedText(sTitle));
}

std::optional<QString> DownloadItem::thumbnail() const {
    return optionalText(sThumbnail);
}

DownloadStatus DownloadItem::status() const {
    // A moved-from item has no record and answers like an empty one: pending, progress 0, empty
    // texts.
    return _r ? _r->status : DownloadStatus::pending;
}

std::optional<QString> DownloadItem::filePath() const {
    return optionalText(sFilePath);
}

std::optional<qint64> DownloadItem::fileSize() const {
    return _r && (_r->present & kHasFileSize) ? std::optional(_r->fileSize) : std::nullopt;
}

std::optional<QString> DownloadItem::errorMessage() const {
    return optionalText(sErrorMessage);
}

QDateTime DownloadItem::createdAt() const {
    return _r ? _r->createdAt : QDateTime();
}

qint64 DownloadItem::createdAtMs() const {
    // Both branches ask a QDateTime, so a moved-from item gives the same number as a record
    // without a creation time.
    return _r ? _r->createdAt.toMSecsSinceEpoch() : QDateTime().toMSecsSinceEpoch();
}

// The optionals are flattened: an id of 0 can still be told from none, but a size of 0 and an
// unknown size cannot.
DownloadItem::Summary DownloadItem::summary() const {
    const std::optional<qint64> storedId = id();
    return {.createdAtMs = createdAtMs(),
            .fileSize = fileSize().value_or(0),
            .id = storedId.value_or(0),
            .status = status(),
            .hasId = storedId.has_value()};
}

std::optional<QDateTime> DownloadItem::completedAt() const {
    return _r && (_r->present & kHasCompletedAt) ? std::optional(_r->completedAt) : std::nullopt;
}

double DownloadItem::progress() const {
    return _r ? _r->progress : 0;
}

std::optional<QString> DownloadItem::formatId() const {
    return optionalText(sFormatId);
}

std::optional<QString> DownloadItem::videoCodec() const {
    return optionalText(sVideoCodec);
}

std::optional<QString> DownloadItem::audioCodec() const {
    return optionalText(sAudioCodec);
}

std::optional<QString> DownloadItem::fileExtension() const {
    return optionalText(sFileExtension);
}

std::optional<QString> DownloadItem::quality() const {
    return optionalText(sQuality);
}

std::optional<QString> DownloadItem::downloadType() const {
    return optionalText(sDownloadType);
}

std::optional<QString> DownloadItem::currentPhase() const {
    return optionalText(sCurrentPhase);
}

std::optional<QString> DownloadItem::formatLabel() const {
    return optionalText(sFormatLabel);
}

std::optional<QString> DownloadItem::sourceEngine() const {
    return optionalText(sSourceEngine);
}

std::optional<QString> DownloadItem::coverPath() const {
    return optionalText(sCoverPath);
}

QStringList DownloadItem::subtitlePaths() const {
    return list(sSubtitlePaths);
}

QStringList DownloadItem::relatedFilePaths() const {
    return list(sRelatedFilePaths);
}

QStringList DownloadItem::publicUris() const {
    return list(sPublicUris);
}

std::optional<QString> DownloadItem::outputTemplate() const {
    return optionalText(sOutputTemplate);
}

// Each text is found by its own walk from the start, so with all 19 present this takes 1 + 2 + ...
// + 19 = 190 reads. Use a single getter where one value is enough.
DownloadItem::Fields DownloadItem::fields() const {
    return Fields{
        .id = id(),
        .url = url(),
        .title = title(),
        .thumbnail = thumbnail(),
        .status = status(),
        .filePath = filePath(),
        .fileSize = fileSize(),
        .errorMessage = errorMessage(),
        .createdAt = createdAt(),
        .completedAt = completedAt(),
        .progress = progress(),
        .formatId = formatId(),
        .videoCodec = videoCodec(),
        .audioCodec = audioCodec(),
        .fileExtension = fileExtension(),
        .quality = quality(),
        .downloadType = downloadType(),
        .currentPhase = currentPhase(),
        .formatLabel = formatLabel(),
        .sourceEngine = sourceEngine(),
        .coverPath = coverPath(),
        .subtitlePaths = subtitlePaths(),
        .relatedFilePaths = relatedFilePaths(),
        .publicUris = publicUris(),
        .outputTemplate = outputTemplate(),
    };
}

DownloadSearchKey DownloadItem::searchKey() const {
    if (!_r) {
        return {};
    }
    std::array<std::string_view, sSearchedCount> searched;
    const char* at = _r->texts();
    for (std::string_view& field : searched) {
        field = readText(at);
    }
    // Without lower-cased copies the walk ends after five reads.
    if (_r->present & kLoweredCopies) {
        // The copies lie behind the other stored texts, so slots 5 to 18 are read only to move
        // past them.
        for (int slot = sSearchedCount; slot < sStoredCount; ++slot) {
            readText(at);
        }
        for (int slot = 0; slot < sSearchedCount; ++slot) {
            // A copy that was not kept has no bytes, so reading is allowed only for a set bit. If
            // just title and quality have copies, the first read replaces searched[0] and the
            // second searched[3].
            if (_r->present & slotBit(sLoweredTitle + slot)) {
                searched[static_cast<std::size_t>(slot)] = readText(at);
            }
        }
    }
    return DownloadSearchKey(searched);
}

// Even one changed value decodes all fields and packs a whole new record; this item and its copies
// keep the old one.
DownloadItem DownloadItem::copyWith(const Changes& changes) const {
    Fields f = fields();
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
    replace(f.outputTemplate, changes.outputTemplate);
    // The flags are applied after the replacements, or a value given along with one would survive
    // it.
    if (changes.clearErrorMessage) {
        f.errorMessage.reset();
    }
    if (changes.clearCurrentPhase) {
        f.currentPhase.reset();
    }
    return DownloadItem(f);
}

RowMap DownloadItem::toMap() const {
    using namespace RowValues;
    const Fields f = fields();
    const auto listValue = [](const QStringList& values) -> RowMap {
        // listText gives empty text for an empty list, while a row must carry a JSON array.
        return values.isEmpty() ? "[]" : listText(values);
    };
    RowMap row = RowMap::object();
    row["id"] = integerOrNull(f.id);
    row["url"] = RowValues::text(f.url);
    row["title"] = RowValues::text(f.title);
    row["thumbnail"] = textOrNull(f.thumbnail);
    row["status"] = static_cast<qint64>(f.status);
    row["filePath"] = textOrNull(f.filePath);
    row["fileSize"] = integerOrNull(f.fileSize);
    row["errorMessage"] = textOrNull(f.errorMessage);
    // Written without a null case, unlike completedAt: an invalid time goes out as the number Qt
    // gives for it.
    row["createdAt"] = f.createdAt.toMSecsSinceEpoch();
    row["completedAt"] = timeOrNull(f.completedAt);
    row["progress"] = f.progress;
    row["formatId"] = textOrNull(f.formatId);
    row["videoCodec"] = textOrNull(f.videoCodec);
    row["audioCodec"] = textOrNull(f.audioCodec);
    row["fileExtension"] = textOrNull(f.fileExtension);
    row["quality"] = textOrNull(f.quality);
    row["downloadType"] = textOrNull(f.downloadType);
    row["currentPhase"] = textOrNull(f.currentPhase);
    row["formatLabel"] = textOrNull(f.formatLabel);
    row["sourceEngine"] = textOrNull(f.sourceEngine);
    row["coverPath"] = textOrNull(f.coverPath);
    row["subtitlePaths"] = listValue(f.subtitlePaths);
    row["relatedFilePaths"] = listValue(f.relatedFilePaths);
    row["publicUris"] = listValue(f.publicUris);
    row["outputTemplate"] = textOrNull(f.outputTemplate);
    return row;
}

DownloadItem DownloadItem::fromMap(const RowMap& map) {
    // A column that cannot be read throws from its line, before any item is made.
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
    f.outputTemplate = row.optionalText("outputTemplate");
    return DownloadItem(f);
}

namespace {

// The form the application itself writes: ["a","b"] with nothing escaped. Its quotes can only
// be the strings' own (an escaped quote brings a backslash), so the texts lie between them.
std::optional<QStringList> plainList(std::string_view text) {
    // The shortest text of this form is [""], a list of one empty text. Without the length test
    // the three characters ["] would pass, with one quote serving as both start and end.
    if (text.size() < 4 || !text.starts_with("[\"") || !text.ends_with("\"]")) {
        return std::nullopt;
    }
    for (const char c : text) {
        // A backslash brings an escape to decode, and JSON forbids raw control characters inside
        // strings, so both are left to the parser.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        }
    }
    // Cuts off the outer brackets and quotes: ["a","b"] leaves a","b.
    std::string_view rest = text.substr(2, text.size() - 4);
    QStringList result;
    // Sized once: most lists hold one path, and a grown list would hold room for more.
    qsizetype separators = 0;
    // In a","b the separator is found once, at position 1, so room is made for two texts.
    for (std::size_t at = rest.find("\",\""); at != std::string_view::npos; at = rest.find("\",\"", at + 3)) {
        ++separators;
    }
    result.reserve(separators + 1);
    while (true) {
        const std::size_t quote = rest.find('"');
        // With no quote left, the rest is the last text, which may be empty.
        if (quote == std::string_view::npos) {
            result.append(heldText(rest.data(), static_cast<qsizetype>(rest.size())));
            return result;
        }
        // Any other use of a quote is JSON of another shape, such as ["a", "b"] with a space or
        // ["a",1,"b"]. What was gathered is dropped and the parser gets the whole text.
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
    // No result here means only that the text has another form, not that it is bad.
    if (std::optional<QStringList> plain = plainList(text)) {
        return *std::move(plain);
    }
    const RowMap decoded =
        BoundedJson::parseOrDiscarded<RowMap>(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!decoded.is_array()) {
        return {};
    }
    QStringList result;
    result.reserve(static_cast<qsizetype>(decoded.size()));
    for (const RowMap& element : decoded) {
        // Elements that are not strings keep their JSON spelling: [1,null] gives the texts 1 and
        // null.
        const std::string value = element.is_string() ? element.get<std::string>() : element.dump();
        result.append(heldText(value.data(), static_cast<qsizetype>(value.size())));
    }
    return result;
}

bool DownloadItem::operator==(const DownloadItem& other) const {
    // Copies that share a record are equal without any decoding.
    if (_r == other._r) {
        return true;
    }
    // Comparing rows ignores how a value was packed: a list stored as "[]" equals one stored as
    // empty text, and times match by their milliseconds whatever their zone.
    return toMap() == other.toMap();
}
