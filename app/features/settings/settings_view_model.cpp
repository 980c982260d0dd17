/*
 * Turns the current values of the given settings holders into the numbers, labels and lists that
 * QML binds to, and passes the user's choices back to those holders. Holders arrive together
 * through the constructor or one by one as properties; either way followSources reconnects to them
 * and emits changed, which makes the bound values be read again. The getters keep no copy: they
 * read the holder at the time of the call and use a default while it is missing. Choices come in
 * as plain ints, so they are checked against the enum's range before the cast.
 */
#include "features/settings/settings_view_model.h"

#include "app_build_info.h"
#include "core/localization/app_locale.h"
#include "features/settings/settings_labels.h"
#include "services/storage/settings_storage_service.h"
#include "shared/log/app_logger.h"

#include <QVariantMap>

namespace {

// Tests only the two ends, so the enum has to run from 0 without gaps and `last` has to be its
// highest value. With a last value of 2, the ints 0 to 2 pass while -1 and 3 do not.
template <typename Enum>
bool inRange(int value, Enum last) {
    return value >= 0 && value <= int(last);
}

}  // namespace

SettingsViewModel::SettingsViewModel(QObject* parent)
    : QObject(parent), _repositoryUrl(QString::fromUtf8(AppBuildInfo::kRepositoryUrl)) {
    // The holder properties are MEMBER properties: Qt writes the field itself and emits
    // dependenciesChanged. This connection is therefore what gets a holder set from QML followed.
    connect(this, &SettingsViewModel::dependenciesChanged, this, &SettingsViewModel::followSources);
}

SettingsViewModel::SettingsViewModel(ThemeModeNotifier* themeMode, ThemeColorNotifier* themeColor,
                                     LogLevelNotifier* logLevel, DeletePreferenceNotifier* deletePreference,
                                     WindowsCloseBehaviorNotifier* windowsCloseBehavior,
                                     AppearanceSettingsNotifier* appearanceSettings, AppLocaleNotifier* appLocale,
                                     CookieNotifier* cookies, SettingsStorageService* settingsFile, QObject* parent)
    : SettingsViewModel(parent) {
    _themeMode = themeMode;
    _themeColor = themeColor;
    _logLevel = logLevel;
    _deletePreference = deletePreference;
    _windowsCloseBehavior = windowsCloseBehavior;
    _appearanceSettings = appearanceSettings;
    _appLocale = appLocale;
    _cookies = cookies;
    _settingsFile = settingsFile;
    // The assignments above emit no dependenciesChanged, so the holders are followed by a direct
    // call, made after the last one is in place.
    followSources();
}

void SettingsViewModel::followSources() {
    // Each call connects all present holders again, so the old connections go first; a holder that
    // stayed would otherwise trigger changed twice.
    for (const QMetaObject::Connection& connection : std::as_const(_followed)) {
        disconnect(connection);
    }
    _followed.clear();
    // Skips a holder that is still null. It is connected once it is given, because that runs
    // followSources again.
    const auto follow = [this](auto* holder, auto signal) {
        if (holder) {
            _followed << connect(holder, signal, this, &SettingsViewModel::changed);
        }
    };
    follow(_themeMode.data(), &ChoiceSettingNotifier::changed);
    follow(_themeColor.data(), &ChoiceSettingNotifier::changed);
    follow(_logLevel.data(), &ChoiceSettingNotifier::changed);
    follow(_deletePreference.data(), &ChoiceSettingNotifier::changed);
    follow(_windowsCloseBehavior.data(), &ChoiceSettingNotifier::changed);
    follow(_appearanceSettings.data(), &AppearanceSettingsNotifier::changed);
    follow(_appLocale.data(), &AppLocaleNotifier::changed);
    follow(_cookies.data(), &CookieNotifier::stateChanged);
    // Every shown value may have a new source now, or have lost it and fallen back to its default.
    // This also brings in the path of a newly given settings file, for which no signal is followed
    // here.
    emit changed();
}

QString SettingsViewModel::accountSubtitle() const {
    // A missing holder and a holder without a selected cookie both end in the anonymous text
    // below.
    if (_cookies) {
        if (const auto selected = _cookies->state().selectedCookie()) {
            return selected->name() + QStringLiteral(" is active");
        }
    }
    return QStringLiteral("Anonymous mode · safest default");
}

int SettingsViewModel::currentDeletePreference() const {
    // The fallback 0 is also the position of the first row in deletePreferenceOptions, which
    // counts from 0.
    return _deletePreference ? int(_deletePreference->preference()) : 0;
}

QString SettingsViewModel::deletePreferenceLabel() const {
    return settings_labels::deletePreference(DeletePreference(currentDeletePreference()));
}

int SettingsViewModel::closeBehavior() const {
    return _windowsCloseBehavior ? int(_windowsCloseBehavior->behavior()) : 0;
}

QString SettingsViewModel::closeBehaviorLabel() const {
    return settings_labels::closeBehavior(WindowsCloseBehavior(closeBehavior()));
}

int SettingsViewModel::currentLogLevel() const {
    // Falls back to the named info level instead of 0, so the label stays right wherever info
    // stands in the enum.
    return _logLevel ? int(_logLevel->logLevel()) : int(LogLevel::info);
}

QString SettingsViewModel::logLevelLabel() const {
    return settings_labels::logLevel(LogLevel(currentLogLevel()));
}

QStringList SettingsViewModel::appearanceParts() const {
    // Gives all three labels or none: their positions are fixed as mode, colour and style, and
    // leaving one out would shift the others.
    if (!_themeMode || !_themeColor || !_appearanceSettings) {
        return {};
    }
    return {settings_labels::themeMode(_themeMode->themeMode()), settings_labels::themeColor(_themeColor->themeColor()),
            settings_labels::surfaceStyle(_appearanceSettings->settings().surfaceStyle())};
}

int SettingsViewModel::language() const {
    return _appLocale ? int(_appLocale->option()) : 0;
}

QString SettingsViewModel::languageSubtitle() const {
    const auto option = AppLocaleOption(language());
    return app_locale::nativeName(option) + QStringLiteral(" · ") + app_locale::englishName(option);
}

QString SettingsViewModel::settingsFilePath() const {
    return _settingsFile ? _settingsFile->getSettingsFilePath().value_or(QString()) : QString();
}

QString SettingsViewModel::versionText() {
    const QString full = QString::fromUtf8(AppBuildInfo::kVersion);
    if (full.isEmpty()) {
        return {};
    }
    // A version of "1.2.4+124" splits into "1.2.4" and "124" and is shown as "1.2.4 (124)".
    // Without a plus sign the build part is empty and the version stands alone.
    const QString version = full.section(QLatin1Char('+'), 0, 0);
    // With no end index this takes everything after the first plus sign, so "1.2.4+124+x" gives
    // the build "124+x".
    const QString build = full.section(QLatin1Char('+'), 1);
    return build.isEmpty() ? version : version + QStringLiteral(" (") + build + QLatin1Char(')');
}

QStringList SettingsViewModel::logLevelOptions() {
    QStringList labels;
    // The position in the list equals the enum value, so the index of a chosen row can go to
    // chooseLogLevel unchanged. This holds as long as fatal is the last level.
    for (int level = 0; level <= int(LogLevel::fatal); ++level) {
        labels << settings_labels::logLevel(LogLevel(level));
    }
    return labels;
}

QVariantList SettingsViewModel::deletePreferenceOptions() {
    QVariantList options;
    // Rows are in enum order, matching the number that chooseDeletePreference accepts. A value
    // added after `both` needs the bound changed here and in that range check.
    for (int value = 0; value <= int(DeletePreference::both); ++value) {
        options << QVariantMap{
            {QStringLiteral("title"), settings_labels::deletePreference(DeletePreference(value))},
            {QStringLiteral("description"), settings_labels::deletePreferenceDescription(DeletePreference(value))}};
    }
    return options;
}

QVariantList SettingsViewModel::closeBehaviorOptions() {
    QVariantList options;
    for (int value = 0; value <= int(WindowsCloseBehavior::exit); ++value) {
        options << QVariantMap{
            {QStringLiteral("title"), settings_labels::closeBehavior(WindowsCloseBehavior(value))},
            {QStringLiteral("description"), settings_labels::closeBehaviorDescription(WindowsCloseBehavior(value))}};
    }
    return options;
}

void SettingsViewModel::setRepositoryUrl(const QUrl& url) {
    // Writing the same address again emits nothing, so bindings are not run for no reason.
    if (url != _repositoryUrl) {
        _repositoryUrl = url;
        emit repositoryUrlChanged();
    }
}

void SettingsViewModel::chooseLogLevel(int level) {
    if (_logLevel && inRange(level, LogLevel::fatal)) {
        // Nothing is emitted here: the new level comes back to the screen through the notifier's
        // own changed signal, which followSources connected.
        _logLevel->setLogLevel(LogLevel(level));
    }
}

void SettingsViewModel::chooseDeletePreference(int preference) {
    if (_deletePreference && inRange(preference, DeletePreference::both)) {
        _deletePreference->setPreference(DeletePreference(preference));
    }
}

void SettingsViewModel::chooseCloseBehavior(int behavior) {
    if (_windowsCloseBehavior && inRange(behavior, WindowsCloseBehavior::exit)) {
        // The returned task is dropped on purpose. A QCoro task starts running at the call and
        // goes on after its task object is destroyed, so the caller does not wait.
        storeCloseBehavior(behavior);
    }
}

QCoro::Task<> SettingsViewModel::storeCloseBehavior(int behavior) {
    // The view model may be deleted while the write is pending. After the co_await this pointer is
    // the only way to tell whether members may still be used.
    QPointer<SettingsViewModel> self(this);
    co_await _windowsCloseBehavior->setBehavior(WindowsCloseBehavior(behavior));
    if (self) {
        emit closeBehaviorStored();
    }
}

void SettingsViewModel::openRepository() {
    const QUrl url = _repositoryUrl;
    // QUrl accepts a bare word as a valid relative address, so the scheme has to be tested as well
    // before anything is handed to the launcher.
    if (!url.isValid() || url.scheme().isEmpty()) {
        AppLogger::error(QStringLiteral("Failed to open GitHub URL"),
                         QStringLiteral("Invalid address: ") + url.toString());
        emit notice(QStringLiteral("Error: Invalid address"), QStringLiteral("Settings"), AppNotificationKind::error);
        return;
    }
    if (!UrlLauncher::openExternal(url, _openUrl)) {
        emit notice(QStringLiteral("Could not open the GitHub repository."), QStringLiteral("Settings"),
                    AppNotificationKind::error);
    }
}
