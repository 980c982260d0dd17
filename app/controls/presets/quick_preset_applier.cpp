/*
 * Awaits a preset load on the settings, then signals it; without settings nothing happens.
 */
#include "controls/presets/quick_preset_applier.h"

#include "state/yt_dlp_settings_notifier.h"

void QuickPresetApplier::setSettings(YtDlpSettingsNotifier* settings) {
    if (_settings != settings) {
        _settings = settings;
        emit settingsChanged();
    }
}

QCoro::Task<> QuickPresetApplier::applyPreset(QString presetId) {
    if (!_settings) {
        co_return;
    }
    // This object may be destroyed while the load is suspended.
    const QPointer<QuickPresetApplier> self(this);
    co_await _settings->loadPreset(presetId);
    if (self) {
        emit applied();
    }
}
