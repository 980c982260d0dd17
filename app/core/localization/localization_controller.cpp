#include "core/localization/localization_controller.h"

#include "core/utils/app_assets.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>

LocalizationController::LocalizationController() {
    // The interface mirrors itself for right-to-left languages (the window's layout mirroring);
    // Qt's catalogue of such a language would otherwise turn the whole application around on
    // its own. Qt's dialogs take the direction one by one.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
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
    // The application's own lookup, installed last, is asked first; Qt's catalogue answers for
    // the texts it does not have.
    QCoreApplication::removeTranslator(&_translator);
    QCoreApplication::removeTranslator(&_qtTexts);
    if (option != AppLocaleOption::english &&
        _qtTexts.load(app_locale::locale(option), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&_qtTexts);
    }
    QCoreApplication::installTranslator(&_translator);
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
