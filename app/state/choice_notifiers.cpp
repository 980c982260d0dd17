/*
 * Sets up each typed holder by handing the shared base a codec: a key, the permitted choices and a
 * fallback. Reading, range checks, signals and storing all happen in the base; only the log level
 * adds an effect of its own.
 */
#include "state/choice_notifiers.h"

#include "services/storage/preference_keys.h"
#include "shared/log/app_logger.h"

namespace {

// A name's position here is cast back to the enumeration, so the order must match the
// enumeration's values.
QStringList themeModeNames() {
    QStringList names;
    for (AppThemeMode mode :
         {AppThemeMode::light, AppThemeMode::dark, AppThemeMode::darkAmoled, AppThemeMode::system}) {
        names.append(toStorageString(mode));
    }
    return names;
}

// Relies on `monochrome` being the last variant; one declared after it would get no name, and the
// base would refuse to store it.
QStringList themeVariantNames() {
    QStringList names;
    for (int i = 0; i <= int(AppThemeVariant::monochrome); ++i) {
        names.append(toStorageString(AppThemeVariant(i)));
    }
    return names;
}
}  // namespace

ThemeModeNotifier::ThemeModeNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(
          storage,
          choice_storage::byName(preferenceKey(PreferenceKeys::themeMode), themeModeNames(), int(AppThemeMode::system)),
          parent) {}

// The number itself is stored, so reordering the colours would change what existing preferences
// mean.
ThemeColorNotifier::ThemeColorNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage,
                            choice_storage::byIndex(preferenceKey(PreferenceKeys::themeColor), kAppThemeColorCount,
                                                    int(AppThemeColor::materialYou)),
                            parent) {}

ThemeVariantNotifier::ThemeVariantNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage,
                            choice_storage::byName(preferenceKey(PreferenceKeys::themeVariant), themeVariantNames(),
                                                   int(AppThemeVariant::defaultVariant)),
                            parent) {}

// Six levels, positions 0 to 5; a stored 6 falls back to `warning`.
LogLevelNotifier::LogLevelNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage,
                            choice_storage::byIndex(preferenceKey(PreferenceKeys::logLevel), 6, int(LogLevel::warning)),
                            parent) {}

// The base also calls this on the first read, so the stored level takes effect once value() is
// first asked for, not at construction.
void LogLevelNotifier::applied(int value) {
    AppLogger::setCurrentLevel(LogLevel(value));
}

// Positions 0 to 3 are accepted, and anything else stored reads as 0.
DeletePreferenceNotifier::DeletePreferenceNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage, choice_storage::byIndex(preferenceKey(PreferenceKeys::deletePreference), 4, 0),
                            parent) {}

WindowsCloseBehaviorNotifier::WindowsCloseBehaviorNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage, choice_storage::byIndex(preferenceKey(PreferenceKeys::windowsCloseBehavior), 3, 0),
                            parent) {}
