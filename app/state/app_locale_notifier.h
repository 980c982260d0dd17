#pragma once

#include "core/localization/app_locale.h"

#include <QObject>
#include <QQmlEngine>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class StorageService;

// The interface language. Read once from "app_locale" when first read; with nothing stored,
// the first of the operating system's preferred languages that the application offers.
class AppLocaleNotifier : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppLocaleOptionEnum::AppLocaleOption value READ option NOTIFY changed)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY changed)
public:
    using SystemLanguages = std::function<QStringList()>;

    explicit AppLocaleNotifier(StorageService& storage, QObject* parent = nullptr);
    // `systemLanguages` gives the operating system's preferred languages (tests hand in theirs).
    AppLocaleNotifier(StorageService& storage, SystemLanguages systemLanguages, QObject* parent = nullptr);

    AppLocaleOption option() const;
    QString languageCode() const { return app_locale::languageCode(option()); }

    // Sets the language and stores its code; with `completeSetup`, and only once that store
    // succeeded, also records that the user has confirmed a language. True when all was stored.
    QCoro::Task<bool> setLocale(AppLocaleOption option, bool completeSetup);
    Q_INVOKABLE void select(int option, bool completeSetup);
    void reload();

    // Whether the user has confirmed an interface language ("language_setup_complete").
    static bool isSetupComplete(const StorageService& storage);

signals:
    void changed();
    void storeFailed(const QString& key);

private:
    AppLocaleOption read() const;

    StorageService& _storage;
    SystemLanguages _systemLanguages;
    mutable std::optional<AppLocaleOption> _option;
};
