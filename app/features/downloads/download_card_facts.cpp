/*
 * Turns one download record into the display values that the card and the details sheet read.
 * Small helpers each format one fact, and card and details gather their results into maps with
 * fixed string keys. Both take the status look from the same function, and both look at the disk
 * while they run, so file results hold for that call only. No state is kept between calls, so a
 * map goes stale once the record or its files change and has to be built again.
 */
#include "features/downloads/download_card_facts.h"

#include "state/download_library_filter.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QUrl>
#include <QVariantList>

namespace DownloadCardFacts {

namespace {

// An absent path and an empty one both count as no file. The disk is asked last, so records
// without a path cost no file access.
bool fileExists(const std::optional<QString>& path) {
    return path && !path->isEmpty() && QFileInfo::exists(*path);
}

bool hasText(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// The C locale keeps month names English whatever the system language is, while the clock time is
// converted to the user's own zone.
QString timeText(const QDateTime& time, const QString& pattern) {
    return QLocale::c().toString(time.toLocalTime(), pattern);
}

// Keeps a missing cover apart from one that is there but cannot be shown: only the second sets
// coverBroken on the card.
enum class CoverFile { none, picture, undecodable };

// Whether the saved cover is there and an image the card can show.
CoverFile coverFile(const DownloadItem& item) {
    if (!fileExists(item.coverPath())) {
        return CoverFile::none;
    }
    // canRead is a quick test of the image's format and does not decode the whole picture, which
    // matters because it runs each time a card is built. The path can be dereferenced here because
    // fileExists has already ruled out an absent one.
    return QImageReader(*item.coverPath()).canRead() ? CoverFile::picture : CoverFile::undecodable;
}

// A row of the details: `label` is English; `value` too when `english` says so, else the
// download's own data (a name, a path, a date), shown as it is.
QVariantMap fact(const QString& label, const QString& value, bool english = false) {
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("english"), english}};
}

// A path whose file is gone still gets its row, with exists set to false, so the sheet can list
// what was saved and mark what is missing.
QVariantMap savedFile(const QString& label, const QString& iconName, const QString& path) {
    return {{QStringLiteral("label"), label},
            {QStringLiteral("iconName"), iconName},
            {QStringLiteral("path"), path},
            {QStringLiteral("exists"), QFileInfo::exists(path)}};
}

}  // namespace

QString countText(int count, const QString& noun) {
    // The count fills %1 first; the noun and the suffix then fill %2 and %3 in one call, so a
    // percent sign in the noun is not taken for a placeholder. Zero takes the plural: 0 gives "0
    // subtitle files".
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? QString() : QStringLiteral("s"));
}

// Units are powers of 1024, and each limit belongs to the larger unit: 1023 gives "1023 B", 1024
// gives "1.0 KB" and 1,572,864 gives "1.5 MB". The division is done in double so that the fraction
// survives.
QString fileSizeText(qint64 bytes) {
    if (bytes < 1024) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    if (bytes < 1'048'576) {
        return QString::number(double(bytes) / 1024, 'f', 1) + QStringLiteral(" KB");
    }
    if (bytes < 1'073'741'824) {
        return QString::number(double(bytes) / 1'048'576, 'f', 1) + QStringLiteral(" MB");
    }
    return QString::number(double(bytes) / 1'073'741'824, 'f', 2) + QStringLiteral(" GB");
}

std::optional<QString> elapsedText(const DownloadItem& item) {
    if (!item.completedAt()) {
        return std::nullopt;
    }
    const qint64 seconds = item.createdAt().secsTo(*item.completedAt());
    // A completion time before the creation time, as after a clock change, gives no text rather
    // than a negative duration.
    if (seconds < 0) {
        return std::nullopt;
    }
    if (seconds < 60) {
        return QStringLiteral("%1s").arg(seconds);
    }
    if (seconds < 3600) {
        return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
    }
    // Each part is what the larger unit leaves over: 3725 seconds give 3725 / 3600 = 1 hour, 125 /
    // 60 = 2 minutes and 3725 % 60 = 5 seconds, so "1h 2m 5s".
    return QStringLiteral("%1h %2m %3s").arg(seconds / 3600).arg((seconds % 3600) / 60).arg(seconds % 60);
}

QString downloadTypeLabel(const QString& type) {
    if (type == u"audio") {
        return QStringLiteral("Audio");
    }
    if (type == u"video") {
        return QStringLiteral("Video only");
    }
    if (type == u"separate") {
        return QStringLiteral("Separate streams");
    }
    if (type == u"combined") {
        return QStringLiteral("Video + audio");
    }
    // An unknown type is shown as stored, so a new value still appears on the card without a label
    // of its own.
    return type;
}

// Parts that are absent are left out together with their separator: quality "1080p", extension
// "mp4", type "video" and 1536 bytes give "1080p · MP4 · Video only · 1.5 KB". The size is the
// stored one, so this line never reads the disk.
QString metadataText(const DownloadItem& item) {
    QStringList parts;
    if (hasText(item.quality())) {
        parts << *item.quality();
    }
    if (hasText(item.fileExtension())) {
        parts << item.fileExtension()->toUpper();
    }
    if (hasText(item.downloadType())) {
        parts << downloadTypeLabel(*item.downloadType());
    }
    if (item.fileSize()) {
        parts << fileSizeText(*item.fileSize());
    }
    if (!parts.isEmpty()) {
        return parts.join(QStringLiteral(" · "));
    }
    // Reached only when not one of the four facts is known; a single known fact is enough to hide
    // the format label.
    return item.formatLabel().value_or(QStringLiteral("Default format"));
}

StatusDetail statusDetail(const DownloadItem& item) {
    if (item.status() == DownloadStatus::downloading) {
        // Progress is a percentage and is rounded to a whole number, so 42.6 reads "43%".
        return {QString::number(item.progress(), 'f', 0) + QLatin1Char('%'),
                item.currentPhase().value_or(QStringLiteral("Downloading"))};
    }
    if (item.status() == DownloadStatus::processing) {
        return {{}, item.currentPhase().value_or(QStringLiteral("Preparing download"))};
    }
    return {};
}

StatusLook statusLook(DownloadStatus status) {
    // The switch has no default, which lets a compiler warn when a status is added without a look.
    // Cancelled leaves the switch for the return below it, so the function has a result on every
    // path.
    switch (status) {
    case DownloadStatus::pending:
        return {QStringLiteral("Queued"), QStringLiteral("schedule"), QStringLiteral("tertiary")};
    case DownloadStatus::processing:
        return {QStringLiteral("Preparing"), QStringLiteral("auto_fix_high"), QStringLiteral("tertiary")};
    case DownloadStatus::downloading:
        return {QStringLiteral("Downloading"), QStringLiteral("downloading"), QStringLiteral("secondary")};
    case DownloadStatus::completed:
        return {QStringLiteral("Ready"), QStringLiteral("check_circle"), QStringLiteral("primary")};
    case DownloadStatus::failed: return {QStringLiteral("Failed"), QStringLiteral("error"), QStringLiteral("error")};
    case DownloadStatus::cancelled: break;
    }
    return {QStringLiteral("Cancelled"), QStringLiteral("cancel"), QStringLiteral("onSurfaceVariant")};
}

std::optional<QString> fileName(const DownloadItem& item) {
    if (!hasText(item.filePath())) {
        return std::nullopt;
    }
    const QString name = QFileInfo(*item.filePath()).fileName();
    // A path ending in a slash has no last segment; the whole path is then shown instead of an
    // empty name.
    return name.isEmpty() ? *item.filePath() : name;
}

std::optional<qint64> resolvedFileSize(const DownloadItem& item) {
    // A stored size of zero or less counts as unknown, and the file on disk is measured instead.
    if (item.fileSize() && *item.fileSize() > 0) {
        return item.fileSize();
    }
    if (hasText(item.filePath())) {
        const QFileInfo file(*item.filePath());
        if (file.exists()) {
            return file.size();
        }
    }
    return std::nullopt;
}

bool mainFileExists(const DownloadItem& item) {
    return fileExists(item.filePath());
}

// The order of the tests decides the action. Selection mode comes before the status, so a tap on a
// running download selects it and does not cancel it. A completed download whose main file is gone
// falls through to "details", as there is nothing to open.
QString primaryAction(const DownloadItem& item, bool selecting) {
    if (selecting) {
        return QStringLiteral("select");
    }
    if (DownloadLibrary::isActive(item.status())) {
        return QStringLiteral("cancel");
    }
    if (item.status() == DownloadStatus::failed || item.status() == DownloadStatus::cancelled) {
        return QStringLiteral("retry");
    }
    if (item.status() == DownloadStatus::completed && mainFileExists(item)) {
        return QStringLiteral("open");
    }
    return QStringLiteral("details");
}

QVariantMap card(const DownloadItem& item, bool selecting, bool selected) {
    const StatusLook look = statusLook(item.status());
    const StatusDetail detail = statusDetail(item);
    const bool running = DownloadLibrary::isActive(item.status());
    const bool exists = mainFileExists(item);
    const int subtitles = static_cast<int>(item.subtitlePaths().size());
    const CoverFile cover = coverFile(item);
    // The id is an invalid variant for an item not stored yet, and the thumbnail key then falls
    // back to the URL. Progress goes from percent to a fraction, 43 becoming 0.43; a running item
    // at zero or below is marked indeterminate instead. An error message is held back while the
    // download runs. hasCover tells only that a path is recorded, while coverFile is filled only
    // when the picture can be read, as a file URL because the path may hold characters that need
    // escaping.
    return {
        {QStringLiteral("downloadId"), item.id() ? QVariant(*item.id()) : QVariant()},
        {QStringLiteral("title"), item.title()},
        {QStringLiteral("url"), item.url()},
        {QStringLiteral("thumbnail"), item.thumbnail().value_or(QString())},
        {QStringLiteral("thumbnailKey"), item.id() ? QString::number(*item.id()) : item.url()},
        {QStringLiteral("isAudio"), item.downloadType() == QStringLiteral("audio")},
        {QStringLiteral("statusLabel"), look.label},
        {QStringLiteral("statusIconName"), look.iconName},
        {QStringLiteral("statusColorRole"), look.colorRole},
        {QStringLiteral("progressText"), detail.progress},
        {QStringLiteral("phase"), detail.phase},
        {QStringLiteral("running"), running},
        {QStringLiteral("progress"), item.progress() > 0 ? item.progress() / 100 : 0.0},
        {QStringLiteral("indeterminate"), running && item.progress() <= 0},
        {QStringLiteral("metadata"), metadataText(item)},
        {QStringLiteral("subtitleCount"), subtitles},
        {QStringLiteral("subtitleText"), countText(subtitles, QStringLiteral("subtitle file"))},
        {QStringLiteral("hasCover"), item.coverPath().has_value()},
        {QStringLiteral("coverFile"),
         cover == CoverFile::picture ? QUrl::fromLocalFile(*item.coverPath()).toString() : QString()},
        {QStringLiteral("coverBroken"), cover == CoverFile::undecodable},
        {QStringLiteral("errorText"), !running ? item.errorMessage().value_or(QString()) : QString()},
        {QStringLiteral("createdText"), timeText(item.createdAt(), QStringLiteral("MMM d · HH:mm"))},
        {QStringLiteral("primaryAction"), primaryAction(item, selecting)},
        {QStringLiteral("mainFileExists"), exists},
        {QStringLiteral("hasFilePath"), hasText(item.filePath())},
        {QStringLiteral("selecting"), selecting},
        {QStringLiteral("selected"), selected},
    };
}

QVariantMap details(const DownloadItem& item) {
    QVariantList facts;
    // The stored format label wins; without one the row repeats the card's line of facts, so it is
    // never left out.
    facts << fact(QStringLiteral("Format"), item.formatLabel().value_or(metadataText(item)), true);
    if (hasText(item.quality())) {
        // The program's own label ("1080p", "128 kbps", "Audio", "Unknown"), never the site's.
        facts << fact(QStringLiteral("Quality"), *item.quality(), true);
    }
    if (hasText(item.downloadType())) {
        facts << fact(QStringLiteral("Output"), downloadTypeLabel(*item.downloadType()), true);
    }
    if (hasText(item.formatId())) {
        facts << fact(QStringLiteral("Format ID"), *item.formatId());
    }
    if (hasText(item.fileExtension())) {
        facts << fact(QStringLiteral("Container"), item.fileExtension()->toUpper());
    }
    // Unlike the card's line of facts, this falls back to the length of the file on disk, so the
    // sheet can show a size the record lacks.
    if (const std::optional<qint64> size = resolvedFileSize(item)) {
        facts << fact(QStringLiteral("File size"), fileSizeText(*size));
    }
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    facts << fact(QStringLiteral("Added"), timeText(item.createdAt(), pattern));
    if (item.completedAt()) {
        facts << fact(QStringLiteral("Completed"), timeText(*item.completedAt(), pattern));
    }
    // Left out when the completion time precedes the creation time, although both dates are still
    // listed above.
    if (const std::optional<QString> elapsed = elapsedText(item)) {
        facts << fact(QStringLiteral("Elapsed"), *elapsed);
    }
    if (const std::optional<QString> name = fileName(item)) {
        facts << fact(QStringLiteral("File name"), *name);
        // The path can be dereferenced because fileName gives a name only when the record has a
        // non-empty path.
        facts << fact(QStringLiteral("Folder"), QFileInfo(*item.filePath()).path());
    }
    if (hasText(item.videoCodec())) {
        facts << fact(QStringLiteral("Video codec"), *item.videoCodec());
    }
    if (hasText(item.audioCodec())) {
        facts << fact(QStringLiteral("Audio codec"), *item.audioCodec());
    }

    // The main file comes first, then the cover, the subtitles and whatever else was saved.
    QVariantList files;
    if (hasText(item.filePath())) {
        const bool audio = item.downloadType() == QStringLiteral("audio");
        files << savedFile(QStringLiteral("Main media"),
                           audio ? QStringLiteral("audio_file") : QStringLiteral("video_file"), *item.filePath());
    }
    if (hasText(item.coverPath())) {
        files << savedFile(QStringLiteral("Cover"), QStringLiteral("image"), *item.coverPath());
    }
    for (const QString& path : item.subtitlePaths()) {
        files << savedFile(QStringLiteral("Subtitle"), QStringLiteral("subtitles"), path);
    }
    for (const QString& path : item.relatedFilePaths()) {
        // Related paths may name files already listed above, so those are skipped to avoid a
        // second row. An absent cover or main path equals no string and filters nothing out.
        if (path != item.coverPath() && path != item.filePath() && !item.subtitlePaths().contains(path)) {
            files << savedFile(QStringLiteral("Related file"), QStringLiteral("description"), path);
        }
    }
    const StatusLook look = statusLook(item.status());
    return {
        {QStringLiteral("title"), item.title()},
        {QStringLiteral("statusLabel"), look.label},
        {QStringLiteral("statusIconName"), look.iconName},
        {QStringLiteral("statusColorRole"), look.colorRole},
        {QStringLiteral("url"), item.url()},
        {QStringLiteral("facts"), facts},
        {QStringLiteral("files"), files},
        {QStringLiteral("errorText"), item.errorMessage().value_or(QString())},
    };
}

}  // namespace DownloadCardFacts
