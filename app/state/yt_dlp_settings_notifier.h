#pragma once

#include "shared/models/yt_dlp_settings.h"
#include "state/coalesced_writer.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

#include <optional>

#include <qcoro/qcorotask.h>

class SettingsStorageService;
class StorageService;

// The current yt-dlp option set. Starts with the built-in "default" preset's settings and then
// takes what "settings.json" holds, once loaded; a change the user makes before the load has
// finished is kept, never overwritten by the older stored value. Changes are visible at once
// and stored after a quiet moment (typing in a text field writes once), one write at a time.
//
// A load that cannot read the file (too many open files, an I/O error) changes nothing of what
// is held, and nothing is stored until a load reads it again: what is held then is either the
// options an earlier load read, or, when none of this run could, the defaults, which writing
// would put in place of the user's. Those defaults are shown, but no download runs on them:
// downloads take their options through `settingsForRun`. A change made while a load reads the
// file wins over what it read; changes made on such defaults stay unsaved and unused until a
// load is taken.
class YtDlpSettingsNotifier : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantMap settings READ settingsMap NOTIFY changed)
public:
    YtDlpSettingsNotifier(StorageService& preferences, SettingsStorageService& settingsFile, QObject* parent = nullptr);

    // The options held, as the settings screens show them.
    const YtDlpSettings& settings() const;
    QVariantMap settingsMap() const;
    // The options a download or a link's inspection runs with: the user's, never defaults that
    // stand in for options that could not be read. Waits for a load under way; after a load that
    // could not read the file, or when what is held rests on no read of it, reads it once more,
    // and keeps what is held when that fails too. None when what is held still rests on no read:
    // nothing may then run, and the user is told `unreadSettingsMessage`.
    QCoro::Task<std::optional<YtDlpSettings>> settingsForRun();
    static QString unreadSettingsNotice();
    // `unreadSettingsNotice`, followed on a line of its own by which file could not be read and
    // why, as the last load that failed reported it ("Cannot read settings.json: Permission
    // denied").
    QString unreadSettingsMessage() const;

    // Normalises the settings (aria2c is never used), makes them the state and stores them.
    // True when stored; a failure is logged "Failed to save yt-dlp settings" and reported
    // through `saveFailed`.
    QCoro::Task<bool> updateSettings(const YtDlpSettings& settings);
    // Applies the transport values of the built-in preset `presetId` ("default" for an id that
    // names none) and records `presetId` as the preset.
    QCoro::Task<bool> loadPreset(const QString& presetId);
    // Takes the preset id and the fifteen transport values from `presetSettings`; every other
    // field keeps its current value.
    QCoro::Task<bool> applyTransportPreset(const QString& presetId, const YtDlpSettings& presetSettings);
    // Loads the stored settings again (after an import). What is held stays until they have been
    // read, and stays when they cannot be.
    void reload();
    // Completes when the load started by the first read (or `reload`) has finished.
    QCoro::Task<> loaded();
    void setQuietPeriod(std::chrono::milliseconds period) { _writer.setQuietPeriod(period); }
    // Stores a change still waiting for its quiet moment now (before the program ends).
    QCoro::Task<bool> flush() { return _writer.flush(); }
    bool hasPendingWrite() const { return _writer.isPending(); }

signals:
    void changed();
    void saveFailed();
    void loadFinished();

private:
    void build() const;
    // Starts a load once the caller has returned.
    void startLoad();
    QCoro::Task<> load(quint64 generation);
    QCoro::Task<bool> save();
    void setState(const YtDlpSettings& settings);

    StorageService& _preferences;
    SettingsStorageService& _settingsFile;
    mutable std::optional<YtDlpSettings> _settings;
    // Counts the user's changes; a load only applies when none happened since it started.
    quint64 _changes = 0;
    // Loads started and not finished.
    int _loads = 0;
    // The last load found a file it could not read.
    bool _storedUnread = false;
    // A load of this run read the file: what is held is the user's choice, not a stand-in.
    bool _storedRead = false;
    // Why the last load that failed could not read the file; empty once one has.
    QString _unreadReason;
    CoalescedWriter _writer;
};
