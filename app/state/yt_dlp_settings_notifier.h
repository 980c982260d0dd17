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
// When the file could not be read, nothing is stored until a load succeeds (`reload`): the
// settings shown are the defaults, and writing them would replace the user's.
class YtDlpSettingsNotifier : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantMap settings READ settingsMap NOTIFY changed)
public:
    YtDlpSettingsNotifier(StorageService& preferences, SettingsStorageService& settingsFile, QObject* parent = nullptr);

    const YtDlpSettings& settings() const;
    QVariantMap settingsMap() const;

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
    // Starts over from the "default" settings and loads the stored ones again.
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
    QCoro::Task<> load(quint64 generation);
    QCoro::Task<bool> save();
    void setState(const YtDlpSettings& settings);

    StorageService& _preferences;
    SettingsStorageService& _settingsFile;
    mutable std::optional<YtDlpSettings> _settings;
    // Counts the user's changes; a load only applies when none happened since it started.
    quint64 _changes = 0;
    bool _loading = false;
    // The last load found a file it could not read.
    bool _storedUnread = false;
    CoalescedWriter _writer;
};
