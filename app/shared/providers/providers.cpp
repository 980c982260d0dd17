/*
 * Wires the settings holders to one failure signal and to the theme and language controllers. The
 * constructor connects only the failures; bindInterface adds the change connections and applies
 * the current values once, so a container built without it leaves the interface alone. Each later
 * change of a theme, appearance or language holder runs applyToInterface, which reads those
 * holders afresh instead of taking a value from the signal. instance() builds and binds the
 * container of the run, and create() hands that same object to QML.
 */
#include "shared/providers/providers.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "services/cache/allowed_folders.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/download_path/download_path_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"

Providers::Providers(StorageService& preferences, SettingsStorageService& settingsFile, QObject* parent)
    : QObject(parent), _themeMode(preferences), _themeColor(preferences), _themeVariant(preferences),
      _appearance(preferences), _locale(preferences), _logLevel(preferences), _deletePreference(preferences),
      _closeBehavior(preferences), _ytDlpSettings(preferences, settingsFile) {
    // The casts give the different holder types one common base to loop over; a new choice holder
    // must join this list for its failures to be passed on.
    for (ChoiceSettingNotifier* holder : {static_cast<ChoiceSettingNotifier*>(&_themeMode),
                                          static_cast<ChoiceSettingNotifier*>(&_themeColor),
                                          static_cast<ChoiceSettingNotifier*>(&_themeVariant),
                                          static_cast<ChoiceSettingNotifier*>(&_logLevel),
                                          static_cast<ChoiceSettingNotifier*>(&_deletePreference),
                                          static_cast<ChoiceSettingNotifier*>(&_closeBehavior)}) {
        connect(holder, &ChoiceSettingNotifier::storeFailed, this, &Providers::storeFailed);
    }
    connect(&_appearance, &AppearanceSettingsNotifier::storeFailed, this, &Providers::storeFailed);
    connect(&_locale, &AppLocaleNotifier::storeFailed, this, &Providers::storeFailed);
    // This holder's failure is reported under one fixed key, whichever of its settings was being
    // saved.
    connect(&_ytDlpSettings, &YtDlpSettingsNotifier::saveFailed, this,
            [this] { emit storeFailed(QStringLiteral("ytdlp_settings")); });
}

QStringList Providers::localThumbnailFolders() const {
    QStringList folders = AllowedFolders::applicationFolders();
    const QString chosen = _ytDlpSettings.settings().downloadPath();
    const QString downloadFolder = chosen.isEmpty() ? DownloadPathService::instance().defaultDownloadPath() : chosen;
    if (!downloadFolder.isEmpty()) {
        folders << downloadFolder;
    }
    return folders;
}

Providers* Providers::instance() {
    // Built on the first call only. Nothing run in this initializer may call instance() again, as
    // re-entering the initialization of a static is undefined, so the steps below use `made`.
    static Providers* providers = [] {
        auto* made = new Providers(StorageService::instance(), SettingsStorageService::instance());
        made->bindInterface();
        // The folders are worked out at each call of the function, so a changed download path
        // counts from the next call; `made` is not deleted here, so the captured pointer stays
        // valid.
        ThumbnailCacheService::instance().setAllowedLocalFolders([made] { return made->localThumbnailFolders(); });
        return made;
    }();
    return providers;
}

Providers* Providers::create(QQmlEngine*, QJSEngine*) {
    Providers* providers = instance();
    // Without this the QML engine would own the object and delete it with itself, while instance()
    // still hands it out.
    QJSEngine::setObjectOwnership(providers, QJSEngine::CppOwnership);
    return providers;
}

void Providers::bindInterface() {
    // A second call would connect everything twice and run applyToInterface twice for each change.
    if (_bound) {
        return;
    }
    _bound = true;
    for (QObject* holder : {static_cast<QObject*>(&_themeMode), static_cast<QObject*>(&_themeColor),
                            static_cast<QObject*>(&_themeVariant)}) {
        connect(static_cast<ChoiceSettingNotifier*>(holder), &ChoiceSettingNotifier::changed, this,
                &Providers::applyToInterface);
    }
    connect(&_appearance, &AppearanceSettingsNotifier::changed, this, &Providers::applyToInterface);
    connect(&_locale, &AppLocaleNotifier::changed, this, &Providers::applyToInterface);
    applyToInterface();
}

void Providers::applyToInterface() {
    LocalizationController::instance()->setOption(_locale.option());
    ThemeInputs inputs;
    inputs.mode = _themeMode.themeMode();
    inputs.color = _themeColor.themeColor();
    inputs.variant = _themeVariant.themeVariant();
    inputs.appearance = _appearance.settings();
    // The text direction is a theme input too, which is why a language change has to pass through
    // the theme.
    inputs.rightToLeft = app_locale::isRtl(_locale.option());
    // Equal inputs are not set again: switching between two left-to-right languages leaves the
    // theme as it is.
    if (!(inputs == ThemeController::instance()->inputs())) {
        ThemeController::instance()->setInputs(inputs);
    }
}

void Providers::reloadAll() {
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
