/*
 * Gathers the settings holders in one object, passes their store failures on through a single
 * signal and carries their values to the interface. Construction only wires up the failures; the
 * theme and language stay untouched until bindInterface() is called. From then on a change in any
 * of the bound holders leads to applyToInterface(), which collects all the inputs afresh instead
 * of tracking what changed.
 */
#include "state/app_settings_holders.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"

AppSettingsHolders::AppSettingsHolders(StorageService& preferences, SettingsStorageService& settingsFile,
                                       QObject* parent)
    : QObject(parent),
      _themeMode(preferences),
      _themeColor(preferences),
      _themeVariant(preferences),
      _appearance(preferences),
      _locale(preferences),
      _logLevel(preferences),
      _deletePreference(preferences),
      _closeBehavior(preferences),
      _ytDlpSettings(preferences, settingsFile) {
    // The casts to the common base are needed because a braced list must have a single element
    // type.
    for (ChoiceSettingNotifier* holder :
         {static_cast<ChoiceSettingNotifier*>(&_themeMode), static_cast<ChoiceSettingNotifier*>(&_themeColor),
          static_cast<ChoiceSettingNotifier*>(&_themeVariant), static_cast<ChoiceSettingNotifier*>(&_logLevel),
          static_cast<ChoiceSettingNotifier*>(&_deletePreference),
          static_cast<ChoiceSettingNotifier*>(&_closeBehavior)}) {
        connect(holder, &ChoiceSettingNotifier::storeFailed, this, &AppSettingsHolders::storeFailed);
    }
    connect(&_appearance, &AppearanceSettingsNotifier::storeFailed, this, &AppSettingsHolders::storeFailed);
    connect(&_locale, &AppLocaleNotifier::storeFailed, this, &AppSettingsHolders::storeFailed);
    // This holder reports failures through a differently named signal, so the lambda supplies a
    // fixed key for it.
    connect(&_ytDlpSettings, &YtDlpSettingsNotifier::saveFailed, this,
            [this] { emit storeFailed(QStringLiteral("ytdlp_settings")); });
}

void AppSettingsHolders::bindInterface() {
    // A second call would connect the same signals again, and each change would then be applied
    // twice.
    if (_bound) {
        return;
    }
    _bound = true;
    for (ChoiceSettingNotifier* holder :
         {static_cast<ChoiceSettingNotifier*>(&_themeMode), static_cast<ChoiceSettingNotifier*>(&_themeColor),
          static_cast<ChoiceSettingNotifier*>(&_themeVariant)}) {
        connect(holder, &ChoiceSettingNotifier::changed, this, &AppSettingsHolders::applyToInterface);
    }
    connect(&_appearance, &AppearanceSettingsNotifier::changed, this, &AppSettingsHolders::applyToInterface);
    connect(&_locale, &AppLocaleNotifier::changed, this, &AppSettingsHolders::applyToInterface);
    // The connections report only later changes, so the values held now have to be applied once by
    // hand.
    applyToInterface();
}

// Reads every holder anew, so it does not matter which one changed. The language is set before the
// theme, and the theme's text direction comes from the same option, so a switch to a right-to-left
// language updates both in one pass.
void AppSettingsHolders::applyToInterface() {
    LocalizationController::instance()->setOption(_locale.option());
    ThemeInputs inputs;
    inputs.mode = _themeMode.themeMode();
    inputs.color = _themeColor.themeColor();
    inputs.variant = _themeVariant.themeVariant();
    inputs.appearance = _appearance.settings();
    inputs.rightToLeft = app_locale::isRtl(_locale.option());
    ThemeController* theme = ThemeController::instance();
    // The first inputs always go through, even when the first frame was drawn with the same:
    // they end the start's instant switch, after which theme changes fade.
    if (!_themeApplied || !(inputs == theme->inputs())) {
        _themeApplied = true;
        theme->setInputs(inputs);
    }
}

// The holders reload one after another. Once bound, each one that signals a change applies the
// interface at that point, with the holders further down still at their old values; the last such
// signal brings everything into step.
void AppSettingsHolders::reloadAll() {
    _themeMode.reload();
    _themeColor.reload();
    _themeVariant.reload();
    _appearance.reload();
    _locale.reload();
    _logLevel.reload();
    _deletePreference.reload();
    _closeBehavior.reload();
    _ytDlpSettings.reload();
}

QCoro::Task<bool> AppSettingsHolders::flush() {
    // Both results are awaited before they are combined. Joining the two calls with && directly
    // would skip the second flush when the first one failed, and its pending changes would stay
    // unsaved.
    const bool appearanceStored = co_await _appearance.flush();
    const bool ytDlpStored = co_await _ytDlpSettings.flush();
    co_return appearanceStored&& ytDlpStored;
}

// Covers the same two holders as flush(), so a true answer here means that flush() has something
// to store.
bool AppSettingsHolders::hasPendingWrites() const {
    return _appearance.hasPendingWrite() || _ytDlpSettings.hasPendingWrite();
}
