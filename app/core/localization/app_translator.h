#pragma once

#include "core/localization/app_localizations.h"

#include <QTranslator>

// Hands Qt's translation calls (qsTr in QML, QCoreApplication::translate in C++) to the
// application's own lookup for the current interface locale. Installed once on the application.
class AppTranslator : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    void setLocalizations(const AppLocalizations& localizations) { _localizations = localizations; }
    const AppLocalizations& localizations() const { return _localizations; }

    // An empty answer tells Qt to show the source text itself.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    AppLocalizations _localizations;
};
