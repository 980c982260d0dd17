#pragma once

#include "core/localization/app_locale.h"
#include "core/localization/app_translator.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// The interface language as the interface sees it: installs the translation lookup for the
// chosen language (and Qt's catalogue for Qt's own texts) and makes every QML text that went
// through qsTr translate again, so that a language change needs no restart. QML reaches it as
// the singleton `Localization`.
class LocalizationController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Localization)
    QML_SINGLETON
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY localeChanged)
    Q_PROPERTY(bool isRtl READ isRtl NOTIFY localeChanged)
    // "Vazirmatn" for right-to-left languages, else "Roboto".
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY localeChanged)
public:
    static LocalizationController* instance();
    static LocalizationController* create(QQmlEngine* engine, QJSEngine*);

    AppLocaleOption option() const { return _option; }
    void setOption(AppLocaleOption option);

    QString languageCode() const { return app_locale::languageCode(_option); }
    bool isRtl() const { return app_locale::isRtl(_option); }
    QString fontFamily() const;
    QString translate(const QString& text) const { return _translator.localizations().translate(text); }

    // The flag country code of the language at `option` (an index of the language list).
    Q_INVOKABLE QString flagCountryCode(AppLocaleOption option) const;

signals:
    void localeChanged();

private:
    LocalizationController();

    AppLocaleOption _option = AppLocaleOption::english;
    AppTranslator _translator;
    // Qt's own texts (its file dialog) from Qt's catalogue for the language, where it has one.
    QTranslator _qtTexts;
    QList<QPointer<QQmlEngine>> _engines;
};
