#include "core/localization/localization_controller.h"

#include "core/utils/app_assets.h"

#include <QCoreApplication>

LocalizationController::LocalizationController() {
    QCoreApplication::installTranslator(&_translator);
}

LocalizationController* LocalizationController::instance() {
    static LocalizationController* controller = new LocalizationController();
    return controller;
}

LocalizationController* LocalizationController::create(QQmlEngine* engine, QJSEngine*) {
    LocalizationController* controller = instance();
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    controller->_engines.append(engine);
    return controller;
}

QString LocalizationController::fontFamily() const {
    return isRtl() ? AppAssets::rightToLeftFontFamily() : AppAssets::latinFontFamily();
}

void LocalizationController::setOption(AppLocaleOption option) {
    if (option == _option) {
        return;
    }
    _option = option;
    _translator.setLocalizations(AppLocalizations(app_locale::locale(option)));
    QLocale::setDefault(app_locale::locale(option));
    _engines.removeAll(nullptr);
    for (const QPointer<QQmlEngine>& engine : std::as_const(_engines)) {
        engine->retranslate();
    }
    emit localeChanged();
}

QString LocalizationController::flagCountryCode(AppLocaleOption option) const {
    // QML may hand over any number.
    if (int(option) < 0 || int(option) >= kAppLocaleOptionCount) {
        return {};
    }
    return app_locale::flagCountryCode(option);
}
