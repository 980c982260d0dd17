#pragma once

#include "shared/models/yt_dlp_settings.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

#include <qcoro/qcorotask.h>

// The settings file "settings.json" in the application data folder: one JSON object written
// with two-space indentation. The key "ytdlp_settings" holds the user's yt-dlp option set;
// other keys are kept as they are.
//
// Writes go through a temporary file and a rename, so a crash never leaves half a file. A
// damaged file (read whole, but no settings object) is reported in the log and moved aside to
// "settings.json.damaged-" plus epoch milliseconds before anything is written over it. A file
// that cannot be opened or read (no permission, too many open files), or whose presence cannot
// be checked (an I/O error), stays where it is, and nothing is written over it: it may hold
// every option the user set.
//
// Every yt-dlp option set written through this service is normalised first
// (YtDlpSettings::normalizedForAppPolicy): whoever saves, options the application does not
// expose never reach the file.
//
// No operation fails outward; failures are logged. Everything runs on the UI thread.
class SettingsStorageService {
public:
    using Json = nlohmann::ordered_json;

    // The entry of settings.json that holds the yt-dlp option set.
    static constexpr const char* ytDlpSettingsKey = "ytdlp_settings";

    SettingsStorageService() = default;
    SettingsStorageService(const SettingsStorageService&) = delete;
    SettingsStorageService& operator=(const SettingsStorageService&) = delete;

    // The process-wide service, created on first use.
    static SettingsStorageService& instance();
    // Makes `service` the one instance() gives (tests of callers); nullptr restores the
    // process-wide one. The caller keeps ownership.
    static void setInstance(SettingsStorageService* service);

    // Start-up step after the preference store: creates the data folder and, when the file is
    // missing, a settings file holding "{}". Without APPDATA (or when the folder cannot be made)
    // the service stays without a file: loads give none, saves false. Never fails outward: a
    // file that cannot be checked or read is left as it is (and logged), and every later load
    // and save reads it again first.
    QCoro::Task<> initialize();

    // --- the whole settings object (settings backup and import) ---

    // The whole object; an empty object when the file is missing, empty or "{}"; none when the
    // service has no file, the file is damaged (which is then moved aside) or it cannot be read.
    QCoro::Task<std::optional<Json>> loadSettings();
    // loadSettings, with none turned into an empty object; but a file that cannot be read fails
    // with FileSystemError, so that nothing built on this object is written over it.
    QCoro::Task<Json> getAllSettings();
    // Replaces the whole file with `settings` (a JSON object). A "ytdlp_settings" entry is
    // normalised on the way; one that is not a readable option set makes the save fail, and so
    // does a file there that cannot be read. Gives true when written.
    QCoro::Task<bool> saveSettings(Json settings);
    // saveSettings without its result.
    QCoro::Task<> saveAllSettings(Json settings);
    // Replaces the whole file with a settings object read from a backup (the settings import):
    // as saveSettings, but the option set keeps this machine's script runtime path and
    // remote-components choice (those stored now, else none), so a file from elsewhere cannot
    // make yt-dlp start a program or fetch remote code. Gives true when written.
    QCoro::Task<bool> importSettings(Json settings);

    // --- the yt-dlp option set (the settings state holder) ---

    // The stored option set, normalised; none when nothing is stored, the service has no file or
    // the stored value is not a readable option set (the file is then moved aside). Fails with
    // FileSystemError when the file cannot be read: the stored options are then unknown, not
    // absent.
    QCoro::Task<std::optional<YtDlpSettings>> loadYtDlpSettings();
    // Reads the whole object, replaces "ytdlp_settings" with the normalised `settings` and
    // writes it back; other keys stay. Gives true when written; false, writing nothing, when the
    // file cannot be read.
    QCoro::Task<bool> updateYtDlpSettings(YtDlpSettings settings);

    // The file's path; none until initialize has chosen it.
    std::optional<QString> getSettingsFilePath() const { return _file; }

private:
    // Parses the file's bytes into the settings object; throws when they are not one.
    static Json parse(const QByteArray& bytes);
    // The stored object (an empty one for a missing file); none for a damaged file, which is
    // moved aside, or while no file is chosen. Throws FileSystemError when the file cannot be read.
    std::optional<Json> readStored();
    // Reports a file that could not be read and moves it out of the way.
    void setAsideDamaged(const QString& reason);
    std::optional<QString> _file;
};
