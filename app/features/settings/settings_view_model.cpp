#include "features/settings/settings_view_model.h"

#include "app_build_info.h"
#include "core/localization/app_locale.h"
#include "features/settings/settings_labels.h"
#include "main/app_composition.h"
#include "shared/log/app_logger.h"
#include "services/storage/settings_storage_service.h"
#include "shared/utils/followed_source.h"

#include <QDesktopServices>
#include <QVariantMap>

namespace {

template <typename Enum>
bool inRange(int value, Enum last) {
    return value >= 0 && value <= int(last);
}

}  // namespace

SettingsViewModel::SettingsViewModel(QObject* parent)
    : QObject(parent), _repositoryUrl(QString::fromUtf8(AppBuildInfo::kRepositoryUrl)) {}

SettingsViewModel::SettingsViewModel(AppComposition& root, QObject* parent) : SettingsViewModel(parent) {
    setRoot(&root);
}

void SettingsViewModel::setRoot(AppComposition* root) {
    const bool switched = followSource(_root, root, this, [this](AppComposition* next) {
        const auto follow = [this](const auto* holder, auto signal) { connect(holder, signal, this, &SettingsViewModel::changed); };
        follow(next->themeMode(), &ChoiceSettingNotifier::changed);
        follow(next->themeColor(), &ChoiceSettingNotifier::changed);
        follow(next->logLevel(), &ChoiceSettingNotifier::changed);
        follow(next->deletePreference(), &ChoiceSettingNotifier::changed);
        follow(next->windowsCloseBehavior(), &ChoiceSettingNotifier::changed);
        follow(next->appearanceSettings(), &AppearanceSettingsNotifier::changed);
        follow(next->appLocale(), &AppLocaleNotifier::changed);
        follow(next->cookies(), &CookieNotifier::stateChanged);
    });
    if (!switched) {
        return;
    }
    emit rootChanged();
    emit changed();
}

QString SettingsViewModel::accountSubtitle() const {
    if (_root) {
        if (const auto selected = _root->cookies()->state().selectedCookie()) {
            return selected->name() + QStringLiteral(" is active");
        }
    }
    return QStringLiteral("Anonymous mode · safest default");
}

int SettingsViewModel::deletePreference() const {
    return _root ? int(_root->deletePreference()->preference()) : 0;
}

QString SettingsViewModel::deletePreferenceLabel() const {
    return settings_labels::deletePreference(DeletePreference(deletePreference()));
}

int SettingsViewModel::closeBehavior() const {
    return _root ? int(_root->windowsCloseBehavior()->behavior()) : 0;
}

QString SettingsViewModel::closeBehaviorLabel() const {
    return settings_labels::closeBehavior(WindowsCloseBehavior(closeBehavior()));
}

int SettingsViewModel::logLevel() const {
    return _root ? int(_root->logLevel()->logLevel()) : int(LogLevel::info);
}

QString SettingsViewModel::logLevelLabel() const {
    return settings_labels::logLevel(LogLevel(logLevel()));
}

QStringList SettingsViewModel::appearanceParts() const {
    if (!_root) {
        return {};
    }
    return {settings_labels::themeMode(_root->themeMode()->themeMode()),
            settings_labels::themeColor(_root->themeColor()->themeColor()),
            settings_labels::surfaceStyle(_root->appearanceSettings()->settings().surfaceStyle())};
}

int SettingsViewModel::language() const {
    return _root ? int(_root->appLocale()->option()) : 0;
}

QString SettingsViewModel::languageSubtitle() const {
    const auto option = AppLocaleOption(language());
    return app_locale::nativeName(option) + QStringLiteral(" · ") + app_locale::englishName(option);
}

QString SettingsViewModel::settingsFilePath() const {
    return _root ? _root->services().settingsFile->getSettingsFilePath().value_or(QString()) : QString();
}

QString SettingsViewModel::versionText() {
    const QString full = QString::fromUtf8(AppBuildInfo::kVersion);
    if (full.isEmpty()) {
        return {};
    }
    const QString version = full.section(QLatin1Char('+'), 0, 0);
    const QString build = full.section(QLatin1Char('+'), 1);
    return build.isEmpty() ? version : version + QStringLiteral(" (") + build + QLatin1Char(')');
}

QStringList SettingsViewModel::logLevelOptions() {
    QStringList labels;
    for (int level = 0; level <= int(LogLevel::fatal); ++level) {
        labels << settings_labels::logLevel(LogLevel(level));
    }
    return labels;
}

QVariantList SettingsViewModel::deletePreferenceOptions() {
    QVariantList options;
    for (int value = 0; value <= int(DeletePreference::both); ++value) {
        options << QVariantMap{{QStringLiteral("title"), settings_labels::deletePreference(DeletePreference(value))},
                               {QStringLiteral("description"),
                                settings_labels::deletePreferenceDescription(DeletePreference(value))}};
    }
    return options;
}

QVariantList SettingsViewModel::closeBehaviorOptions() {
    QVariantList options;
    for (int value = 0; value <= int(WindowsCloseBehavior::exit); ++value) {
        options << QVariantMap{{QStringLiteral("title"), settings_labels::closeBehavior(WindowsCloseBehavior(value))},
                               {QStringLiteral("description"),
                                settings_labels::closeBehaviorDescription(WindowsCloseBehavior(value))}};
    }
    return options;
}

void SettingsViewModel::setRepositoryUrl(const QUrl& url) {
    if (url != _repositoryUrl) {
        _repositoryUrl = url;
        emit repositoryUrlChanged();
    }
}

void SettingsViewModel::chooseLogLevel(int level) {
    if (_root && inRange(level, LogLevel::fatal)) {
        _root->logLevel()->setLogLevel(LogLevel(level));
    }
}

void SettingsViewModel::chooseDeletePreference(int preference) {
    if (_root && inRange(preference, DeletePreference::both)) {
        _root->deletePreference()->setPreference(DeletePreference(preference));
    }
}

void SettingsViewModel::chooseCloseBehavior(int behavior) {
    if (_root && inRange(behavior, WindowsCloseBehavior::exit)) {
        storeCloseBehavior(behavior);
    }
}

QCoro::Task<> SettingsViewModel::storeCloseBehavior(int behavior) {
    QPointer<SettingsViewModel> self(this);
    co_await _root->windowsCloseBehavior()->setBehavior(WindowsCloseBehavior(behavior));
    if (self) {
        emit closeBehaviorStored();
    }
}

void SettingsViewModel::openRepository() {
    const QUrl url = _repositoryUrl;
    if (!url.isValid() || url.scheme().isEmpty()) {
        AppLogger::error(QStringLiteral("Failed to open GitHub URL"), QStringLiteral("Invalid address: ") + url.toString());
        emit notice(QStringLiteral("Error: Invalid address"), QStringLiteral("Settings"), AppNotificationKind::error);
        return;
    }
    if (!QDesktopServices::openUrl(url)) {
        emit notice(QStringLiteral("Could not open the GitHub repository."), QStringLiteral("Settings"),
                    AppNotificationKind::error);
    }
}
