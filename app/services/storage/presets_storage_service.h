#pragma once

#include "shared/models/custom_preset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// The user's own yt-dlp presets, kept in "custom_presets.json" in the application data folder
// (a JSON array of CustomPreset objects, written without indentation), and the preset backup.
// The five built-in presets are never stored; they always come first in getAllPresets.
//
// The in-memory list is the truth once initialize has run; every change writes the whole file
// through a temporary file and a rename. A damaged file (read whole, but no list of presets) is
// reported in the log and moved aside to "custom_presets.json.damaged-" plus epoch
// milliseconds, so the user's presets are never written over. A file that cannot be opened or
// read (no permission, too many open files) is not damaged: it stays where it is, the load fails
// and so does every save while it stays unreadable.
//
// Every preset that enters the list (loaded, added, merged or restored) is a user preset
// (isBuiltIn false) whose option set has passed YtDlpSettings::normalizedForAppPolicy. Presets
// from a backup or an import also keep this machine's choice of script runtime path and remote
// components (those of the preset they replace, else none), so a file from elsewhere cannot make
// yt-dlp start a program or fetch remote code.
//
// Everything runs on the UI thread. There is no delete: no operation removes a user preset.
class PresetsStorageService {
public:
    // A backup with more presets than this is refused whole: no list of presets to choose from
    // stays usable far beyond it. The same bound holds for the stored list an import or a
    // restore would leave.
    static constexpr int maxPresetsPerBackup = 1000;
    // The largest preset an import or a restore takes, as stored: far past any real option set.
    static constexpr qint64 maxPresetBytes = 64 * 1024;

    PresetsStorageService() = default;
    PresetsStorageService(const PresetsStorageService&) = delete;
    PresetsStorageService& operator=(const PresetsStorageService&) = delete;

    // The process-wide store, created on first use.
    static PresetsStorageService& instance();
    // Makes `service` the one instance() gives (tests of callers); nullptr restores the
    // process-wide one. The caller keeps ownership.
    static void setInstance(PresetsStorageService* service);

    // Chooses the file (under APPDATA, else the platform's data folder or HOME, else the
    // documents folder) and loads it. Does nothing once it has succeeded. Fails outward (after
    // logging) when the folder cannot be made or the file cannot be read.
    QCoro::Task<> initialize();
    // Replaces the list with the file's content; a missing or damaged file gives an empty list.
    // Fails with FileSystemError (after logging), leaving the list as it is, when the file cannot
    // be read, or when initialize fails.
    QCoro::Task<> loadPresets();
    // Writes the list to the file. Fails outward after logging.
    QCoro::Task<> savePresets();

    // The changing operations below run initialize first (a no-op once done), so they never
    // work on a list that has not been read from the file.

    // Appends a preset (no test of id or name) and saves; a failed save fails the call and the
    // preset stays in the list.
    QCoro::Task<> addPreset(CustomPreset preset);
    // True when a built-in or user preset has this name, ignoring letter case only.
    bool presetNameExists(const QString& name) const;
    // The five built-in presets followed by the user's own.
    QList<CustomPreset> getAllPresets() const;
    // A copy of the user's own presets, in order.
    QList<CustomPreset> getCustomPresets() const;
    // Settings import: each preset that is not built in replaces the user preset with its id
    // (in place) or is appended. Saves when anything changed. Gives the number placed. Throws
    // InputLimitError, changing nothing, when the stored list would pass the bounds of an
    // import (see checkMerge); a failed save leaves the list as it was.
    QCoro::Task<int> mergePresets(QList<CustomPreset> presets);
    // Throws the InputLimitError mergePresets would throw for `presets`, writing nothing: a
    // preset over maxPresetBytes, a stored list of more than maxPresetsPerBackup presets, or a
    // presets file past StoredFile::documentLimit.
    void checkMerge(const QList<CustomPreset>& presets) const;
    // Puts back a list taken by getCustomPresets without writing anything: a failed import whose
    // save left the file as it was returns the list in memory to that state too.
    void restoreCustomPresets(QList<CustomPreset> presets);

    // The preset backup document ({"version": "1.0", "timestamp", "presets"}) holding the user
    // presets with the given ids, in list order; none (and a warning) when no id matches.
    std::optional<QString> createBackupJson(const QStringList& ids) const;
    // The file name offered for a backup: "kovra_presets_backup_" + epoch milliseconds + ".json".
    static QString suggestedBackupFileName();
    // Reads a preset backup file into the user presets: a new id is appended; an existing id
    // is replaced (first match) when `overwrite` is set, else skipped. Always saves. Gives the
    // number placed. Fails outward (after logging) for a missing file ("Backup file not found")
    // or a malformed backup, before anything changes; a file over StoredFile::backupLimit, or
    // one that passes the bounds of checkMerge, fails with InputLimitError. A failed save leaves
    // the list as it was.
    QCoro::Task<int> restorePresets(QString path, bool overwrite);

    // The presets file; none until initialize has chosen it.
    std::optional<QString> presetsFilePath() const { return _presetsFile; }

private:
    // The list with presets from outside placed in it, and how many were placed.
    struct Placement {
        QList<CustomPreset> presets;
        int count = 0;
    };
    // Places each preset into a copy of the list, under the rules of the class comment: over
    // the first user preset with its id when `replaceExisting`, else not at all; at the end when
    // no user preset has its id. Throws InputLimitError for a list past the bounds of an
    // import (see checkMerge).
    Placement placed(const QList<CustomPreset>& presets, bool replaceExisting) const;
    // Makes `next` the list and writes it; a failed write puts the list back.
    QCoro::Task<> replaceList(QList<CustomPreset> next);

    std::optional<QString> _presetsFile;
    QList<CustomPreset> _customPresets;
    bool _isInitialized = false;
};
