/*
 * Keeps the user's presets as a list in memory that mirrors one JSON file, and turns that list
 * into a backup document and back. Changes that come from a backup or an import are computed in
 * full by placed() on a copy, then swapped in and written by replaceList(), which puts the former
 * list back when the write fails. savePresets() is the single place that writes the file, and the
 * same parser decides what counts as damage on load and before a save. initialize() has to finish
 * before the list means anything, so the adding, merging and restoring operations await it first.
 */
#include "services/storage/presets_storage_service.h"

#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/private_files.h"
#include "shared/utils/replaceable_instance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <chrono>

using Json = nlohmann::ordered_json;

namespace {

ReplaceableInstance<PresetsStorageService> presetsInstance([] { return new PresetsStorageService(); });

// A preset as the store keeps it: a user preset with a normalised option set.
CustomPreset admitted(const CustomPreset& preset) {
    return preset.copyWith(preset.settings().normalizedForAppPolicy());
}

// `what` serves only to name the source in the error, as the presets file and the backup share
// this code. The list is returned whole or not at all: an exception from one element leaves the
// function and drops those already parsed.
QList<CustomPreset> parsePresets(const Json& array, const char* what) {
    if (!array.is_array()) {
        throw JsonTypeError(QString::fromLatin1(what), QStringLiteral("a JSON list"));
    }
    QList<CustomPreset> presets;
    for (const Json& element : array) {
        presets.append(CustomPreset::fromJson(element));
    }
    return presets;
}

// Used to load the file and also as the damage test before a save, so both agree on which content
// is acceptable.
QList<CustomPreset> parsePresetsFile(const QByteArray& bytes) {
    return parsePresets(BoundedJson::parse<Json>(bytes), "custom_presets.json");
}

// The presets file's content: a JSON list without indentation.
QByteArray encoded(const QList<CustomPreset>& presets) {
    Json array = Json::array();
    for (const CustomPreset& preset : presets) {
        array.push_back(preset.toJson());
    }
    return QByteArray::fromStdString(array.dump());
}

// A preset from outside placed over `local` (or appended when there is none), under the rules
// of the class comment.
CustomPreset placedOver(const CustomPreset& incoming, const std::optional<CustomPreset>& local) {
    // With no local preset, a default-constructed option set supplies the execution choices, so
    // those of the incoming preset do not survive in either case.
    const YtDlpSettings localSettings = local ? local->settings() : YtDlpSettings();
    // The local choices go in before admitted() normalises, so the policy is applied to the
    // combined option set and not just to the incoming one.
    return admitted(incoming.copyWith(incoming.settings().withExecutionChoicesOf(localSettings)));
}

// Gives the first location that is available. A HOME that is set but empty counts as unset;
// otherwise the folder would be resolved against a relative path.
QString baseFolder() {
    if (const auto roaming = AppFolders::roamingAppData()) {
        return *roaming;
    }
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) {
        return home;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Local time, ISO-8601 without a zone: milliseconds, and microseconds when there are any.
QString localTimestamp() {
    // The clock is read once and both parts come from that value, so milliseconds and microseconds
    // cannot belong to different moments. For 1700000000123456 microseconds the text ends in
    // ".123" and the remainder 456 is appended, giving ".123456".
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    QString text = QDateTime::fromMSecsSinceEpoch(micros / 1000).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (micros % 1000 != 0) {
        // Padded to three digits to keep the decimal place: a remainder of 7 must be appended as
        // "007", since a bare "7" would read as 700 microseconds.
        text += QStringLiteral("%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
    }
    return text;
}

}  // namespace

PresetsStorageService& PresetsStorageService::instance() {
    return presetsInstance.get();
}

void PresetsStorageService::setInstance(PresetsStorageService* service) {
    presetsInstance.replace(service);
}

QCoro::Task<> PresetsStorageService::initialize() {
    if (_isInitialized) {
        co_return;
    }
    try {
        const QString folder =
            PrivateFiles::ensureFolder(QDir(baseFolder()).filePath(QStringLiteral("KovraDownloader")));
        // Set before loadPresets() runs, because that method calls back into initialize() while no
        // path is set.
        _presetsFile = QDir(folder).filePath(QStringLiteral("custom_presets.json"));
        StoredFile::prepare(*_presetsFile);
        AppLogger::info(QStringLiteral("Presets file: ") + *_presetsFile);
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to initialize presets storage"), AppLogger::describe(e));
        throw;
    }
    co_await loadPresets();
    // Set last, so a load that throws leaves the flag false and the next operation tries the whole
    // start again.
    _isInitialized = true;
}

QCoro::Task<> PresetsStorageService::loadPresets() {
    if (!_presetsFile) {
        co_await initialize();  // which loads the file it chooses
        co_return;
    }
    try {
        if (!FilePresence::exists(*_presetsFile)) {
            _customPresets.clear();
            AppLogger::info(QStringLiteral("No custom presets file found"));
            co_return;
        }
        // Filled apart from the member, so an exception halfway through leaves the current list as
        // it was.
        QList<CustomPreset> loaded;
        for (const CustomPreset& preset : parsePresetsFile(StoredFile::read(*_presetsFile))) {
            loaded.append(admitted(preset));
        }
        _customPresets = loaded;
        AppLogger::info(QStringLiteral("Loaded %1 custom presets").arg(_customPresets.size()));
    } catch (const FileSystemError& e) {
        // Not damage: the file may hold every preset the user made, so it stays where it is.
        AppLogger::error(QStringLiteral("Failed to load custom presets"), AppLogger::describe(e));
        // Rethrown so that initialize() does not mark the store as ready; an operation that needs
        // the list then fails instead of saving over presets it never saw.
        throw;
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to load custom presets"), AppLogger::describe(e));
        // From here on the load counts as successful with an empty list, even when the move below
        // fails. The damaged content still meets the check in savePresets() before the next write.
        _customPresets.clear();
        try {
            const QString kept = StoredFile::setAside(*_presetsFile);
            AppLogger::warning(QStringLiteral("Damaged custom presets file kept as: ") + kept);
        } catch (const std::exception& moveFailure) {
            AppLogger::error(QStringLiteral("Could not move the damaged custom presets file aside"),
                             AppLogger::describe(moveFailure));
        }
    }
}

QCoro::Task<> PresetsStorageService::savePresets() {
    if (!_presetsFile) {
        co_await initialize();
    }
    try {
        // Encoded before the file on disk is touched: dump() throws on text that is not valid
        // UTF-8, and the old file must then still be in its place.
        const QByteArray bytes = encoded(_customPresets);
        // The file is judged again at each save, since it may have changed after the load or may
        // be a damaged one that could not be moved then.
        if (const auto kept = StoredFile::setAsideIfDamaged(*_presetsFile, parsePresetsFile)) {
            AppLogger::warning(QStringLiteral("Damaged custom presets file kept as: ") + *kept);
        }
        StoredFile::write(*_presetsFile, bytes);
        AppLogger::info(QStringLiteral("Saved %1 custom presets").arg(_customPresets.size()));
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to save custom presets"), AppLogger::describe(e));
        throw;
    }
}

QCoro::Task<> PresetsStorageService::addPreset(CustomPreset preset) {
    co_await initialize();
    _customPresets.append(admitted(preset));
    co_await savePresets();
    AppLogger::info(QStringLiteral("Added custom preset: ") + preset.name());
}

bool PresetsStorageService::presetNameExists(const QString& name) const {
    // Both sides are lowered and nothing else is adjusted, so "Audio" matches "AUDIO" but not
    // "Audio " with a trailing space.
    const QString wanted = name.toLower();
    for (const CustomPreset& preset : getAllPresets()) {
        if (preset.name().toLower() == wanted) {
            return true;
        }
    }
    return false;
}

QList<CustomPreset> PresetsStorageService::getAllPresets() const {
    return CustomPreset::builtInPresets() + _customPresets;
}

QList<CustomPreset> PresetsStorageService::getCustomPresets() const {
    return _customPresets;
}

PresetsStorageService::Placement PresetsStorageService::placed(const QList<CustomPreset>& presets,
                                                               bool replaceExisting) const {
    // All work is done on this copy. The member stays untouched, so a limit error thrown at any
    // point below needs no undoing.
    Placement result{_customPresets, 0};
    // Ids looked up through an index, so that a long list costs one pass, not one per preset.
    QHash<QString, qsizetype> indexById;
    indexById.reserve(result.presets.size() + presets.size());
    for (qsizetype i = 0; i < result.presets.size(); ++i) {
        indexById.insert(result.presets[i].id(), i);  // no-op for a repeated id: the first one counts
    }
    for (const CustomPreset& preset : presets) {
        // -1 stands for an id that is not in the list, which leads to an append further down.
        const qsizetype index = indexById.value(preset.id(), -1);
        // A skipped preset is not counted and is not measured against the size limit either.
        if (index >= 0 && !replaceExisting) {
            continue;
        }
        // The execution choices come from the entry now in the result, which may be one placed
        // earlier in this same call.
        const CustomPreset placedPreset =
            placedOver(preset, index >= 0 ? std::optional(result.presets[index]) : std::nullopt);
        // Measured after the policy has run and in the compact form that is written to the file,
        // so the limit applies to what is stored. Exactly 65536 bytes still pass.
        if (qint64(placedPreset.toJson().dump().size()) > maxPresetBytes) {
            throw InputLimitError(
                QStringLiteral("The backup holds a preset larger than 64 KB, so nothing was changed."));
        }
        if (index >= 0) {
            result.presets[index] = placedPreset;
        } else {
            result.presets.append(placedPreset);
            // Makes an id repeated within `presets` find its first copy. With B given twice and
            // not yet in the list, replacing gives one B with the second one's content and a count
            // of 2; without replacing, the second is skipped and the count is 1.
            indexById.insert(preset.id(), result.presets.size() - 1);
        }
        ++result.count;
    }
    // The bounds hold for the list the user would then have, not for one backup alone: repeated
    // imports must not grow it past them.
    if (result.presets.size() > maxPresetsPerBackup) {
        throw InputLimitError(
            QStringLiteral("With this backup you would have more than 1,000 presets, so nothing was changed."));
    }
    // Uses the encoder of savePresets(), so the size compared is the exact size of the file that
    // would be written.
    if (encoded(result.presets).size() > StoredFile::documentLimit) {
        throw InputLimitError(
            QStringLiteral("With this backup your presets would take more than 8 MB, so nothing was changed."));
    }
    return result;
}

QCoro::Task<> PresetsStorageService::replaceList(QList<CustomPreset> next) {
    // The swap comes before the save because savePresets() writes the member and takes no list of
    // its own.
    QList<CustomPreset> previous = std::exchange(_customPresets, std::move(next));
    try {
        co_await savePresets();
    } catch (...) {
        _customPresets = std::move(previous);
        throw;
    }
}

void PresetsStorageService::checkMerge(const QList<CustomPreset>& presets) const {
    QList<CustomPreset> incoming = presets;
    incoming.removeIf([](const CustomPreset& preset) { return preset.isBuiltIn(); });
    // Only the possible exception matters, so the result is dropped. The flag is the one
    // mergePresets() passes, which keeps the two in agreement. The check is made against the list
    // in memory, so that must have been loaded already.
    placed(incoming, true);
}

QCoro::Task<int> PresetsStorageService::mergePresets(QList<CustomPreset> presets) {
    co_await initialize();
    presets.removeIf([](const CustomPreset& preset) { return preset.isBuiltIn(); });
    // Throws before the list or the file is touched, so a refused merge has nothing to roll back.
    Placement placement = placed(presets, true);
    // With nothing placed the list is unchanged, and the file is not rewritten.
    if (placement.count > 0) {
        co_await replaceList(std::move(placement.presets));
    }
    AppLogger::info(QStringLiteral("Merged %1 custom presets").arg(placement.count));
    co_return placement.count;
}

void PresetsStorageService::restoreCustomPresets(QList<CustomPreset> presets) {
    _customPresets = std::move(presets);
}

std::optional<QString> PresetsStorageService::createBackupJson(const QStringList& ids) const {
    Json presets = Json::array();
    for (const CustomPreset& preset : _customPresets) {
        // Walking the stored list keeps its order whatever the order of `ids`; unknown ids are
        // ignored.
        if (ids.contains(preset.id())) {
            presets.push_back(preset.toJson());
        }
    }
    if (presets.empty()) {
        AppLogger::warning(QStringLiteral("No presets selected for backup"));
        return std::nullopt;
    }
    Json backup = Json::object();
    backup["version"] = "1.0";
    backup["timestamp"] = localTimestamp().toStdString();
    backup["presets"] = std::move(presets);
    return QString::fromStdString(backup.dump());
}

QString PresetsStorageService::suggestedBackupFileName() {
    return QStringLiteral("kovra_presets_backup_%1.json").arg(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<int> PresetsStorageService::restorePresets(QString path, bool overwrite) {
    // Outside the try block because initialize() logs its own failures; inside it they would be
    // logged twice.
    co_await initialize();
    int count = 0;
    try {
        if (!QFile::exists(path)) {
            throw FileSystemError(QStringLiteral("Backup file not found"));
        }
        // A backup has a limit of its own, passed with the message to show, and this is checked
        // apart from the limit on the presets file.
        const QByteArray bytes =
            StoredFile::read(path, StoredFile::backupLimit,
                             QStringLiteral("The preset backup is larger than 16 MB, so it was not restored."));
        const Json backup = BoundedJson::parse<Json>(bytes);
        if (!backup.is_object()) {
            throw JsonTypeError(QStringLiteral("backup"), QStringLiteral("a JSON object"));
        }
        const auto presets = backup.find("presets");
        if (presets == backup.end()) {
            throw JsonTypeError(QStringLiteral("presets"), QStringLiteral("present"));
        }
        // Checked before the elements are turned into presets, so an overlong list costs no
        // conversion. A value that is not a list passes here and is rejected by parsePresets().
        if (presets->is_array() && presets->size() > std::size_t(maxPresetsPerBackup)) {
            throw InputLimitError(
                QStringLiteral("The preset backup holds more than 1,000 presets, so it was not restored."));
        }
        Placement placement = placed(parsePresets(*presets, "presets"), overwrite);
        count = placement.count;
        // Called even when every preset was skipped, so a restore writes the file each time it
        // gets this far.
        co_await replaceList(std::move(placement.presets));
        AppLogger::info(QStringLiteral("Restored %1 presets from: %2").arg(count).arg(path));
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to restore presets"), AppLogger::describe(e));
        throw;
    }
    co_return count;
}
