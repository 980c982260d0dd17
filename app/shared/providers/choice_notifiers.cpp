/*
 * Ties each single-choice setting to its preference key, its set of choices and its default by
 * handing a choice_storage description to the ChoiceSettingNotifier base. Theme mode and variant
 * are described by lists of names, the other settings by a number of indexes. Only the log level
 * adds behaviour of its own, passing the value on to the logger.
 */
#include "shared/providers/choice_notifiers.h"

#include "services/logger/app_logger.h"
#include "services/storage/preference_keys.h"

namespace {

QStringList themeModeNames() {
    QStringList names;
    // Keep this order in step with the numbers of AppThemeMode, since the constructor passes the
    // list together with int(AppThemeMode::system).
    for (AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark, AppThemeMode::darkAmoled, AppThemeMode::system}) {
        names.append(toStorageString(mode));
    }
    return names;
}

QStringList themeVariantNames() {
    QStringList names;
    // Relies on the variants being numbered from 0 without gaps and on `monochrome` being the
    // last; one added after it would be missing from the list.
    for (int i = 0; i <= int(AppThemeVariant::monochrome); ++i) {
        names.append(toStorageString(AppThemeVariant(i)));
    }
    return names;
}

QString key(const char* name) {
    return QString::fromLatin1(name);
}

}  // namespace

ThemeModeNotifier::ThemeModeNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage,
                            choice_storage::byName(key(PreferenceKeys::themeMode), themeModeNames(), int(AppThemeMode::system)),
                            parent) {}

ThemeColorNotifier::ThemeColorNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage,
                            choice_storage::byIndex(key(PreferenceKeys::themeColor), kAppThemeColorCount,
                                                    int(AppThemeColor::materialYou)),
                            parent) {}

ThemeVariantNotifier::ThemeVariantNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage,
                            choice_storage::byName(key(PreferenceKeys::themeVariant), themeVariantNames(),
                                                   int(AppThemeVariant::defaultVariant)),
                            parent) {}

// The 6 is a count, like kAppThemeColorCount above, so the indexes are 0 to 5. It has to follow
// LogLevel, because applied() casts the index straight to it.
LogLevelNotifier::LogLevelNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage, choice_storage::byIndex(key(PreferenceKeys::logLevel), 6, int(LogLevel::warning)),
                            parent) {}

// The level is set through a static function, so it holds for the whole process and not for one
// logger. The cast has no range check of its own.
void LogLevelNotifier::applied(int value) {
    AppLogger::setCurrentLevel(LogLevel(value));
}

// Four choices, with index 0 as the default.
DeletePreferenceNotifier::DeletePreferenceNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage, choice_storage::byIndex(key(PreferenceKeys::deletePreference), 4, 0), parent) {}

WindowsCloseBehaviorNotifier::WindowsCloseBehaviorNotifier(StorageService& storage, QObject* parent)
    : ChoiceSettingNotifier(storage, choice_storage::byIndex(key(PreferenceKeys::windowsCloseBehavior), 3, 0), parent) {}
