/*
 * Holds the interface language in _option, which stays empty until the first read fills it from
 * storage or from the system's languages. A change is announced first and stored afterwards, so
 * listeners do not wait for the disk, and a failed store is reported by key while the new value
 * stays in use.
 */
#include "state/app_locale_notifier.h"

#include "services/storage/preference_keys.h"
#include "services/storage/storage_service.h"

#include <QLocale>

AppLocaleNotifier::AppLocaleNotifier(StorageService& storage, QObject* parent)
    : AppLocaleNotifier(
          storage, [] { return QLocale::system().uiLanguages(); }, parent) {}

AppLocaleNotifier::AppLocaleNotifier(StorageService& storage, SystemLanguages systemLanguages, QObject* parent)
    : QObject(parent), _storage(storage), _systemLanguages(std::move(systemLanguages)) {}

AppLocaleOption AppLocaleNotifier::read() const {
    const std::optional<QString> stored = _storage.getString(preferenceKey(PreferenceKeys::appLocale));
    // A blank stored code counts as nothing stored and falls through to the system's languages.
    if (stored && !stored->trimmed().isEmpty()) {
        return app_locale::fromCode(*stored);
    }
    return app_locale::fromSystemLocales(_systemLanguages());
}

AppLocaleOption AppLocaleNotifier::option() const {
    if (!_option) {
        _option = read();
    }
    return *_option;
}

QCoro::Task<bool> AppLocaleNotifier::setLocale(AppLocaleOption option, bool completeSetup) {
    // An option not read yet counts as different, so the first call announces the change even if
    // the same language is already stored.
    const bool differs = !_option || *_option != option;
    _option = option;
    if (differs) {
        emit changed();
    }
    const QString localeKey = preferenceKey(PreferenceKeys::appLocale);
    if (!co_await _storage.setString(localeKey, app_locale::languageCode(option))) {
        emit storeFailed(localeKey);
        co_return false;
    }
    if (completeSetup) {
        const QString setupKey = preferenceKey(PreferenceKeys::languageSetupComplete);
        if (!co_await _storage.setBool(setupKey, true)) {
            emit storeFailed(setupKey);
            co_return false;
        }
    }
    co_return true;
}

void AppLocaleNotifier::select(int option, bool completeSetup) {
    // The number comes from QML, so it is checked before the cast; one out of range is ignored.
    // The task's result is dropped here, and storeFailed() is what still tells of a failure.
    if (option >= 0 && option < kAppLocaleOptionCount) {
        setLocale(AppLocaleOption(option), completeSetup);
    }
}

void AppLocaleNotifier::reload() {
    const std::optional<AppLocaleOption> previous = _option;
    _option = read();
    // When nothing had been read before, previous is empty and the signal is sent as well.
    if (_option != previous) {
        emit changed();
    }
}

bool AppLocaleNotifier::isSetupComplete(const StorageService& storage) {
    return storage.getBool(preferenceKey(PreferenceKeys::languageSetupComplete), false);
}
