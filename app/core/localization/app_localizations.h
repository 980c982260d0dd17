#pragma once

#include <QLocale>
#include <QString>

// The translation lookup for one interface locale. Every visible text is written in English
// and passed through `translate` when it is shown.
class AppLocalizations {
public:
    explicit AppLocalizations(QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates));

    const QLocale& locale() const { return _locale; }
    const QString& languageCode() const { return _languageCode; }

    // English and blank texts come back unchanged; otherwise the three language tables in
    // order, then the workflow table, then the pattern rules decide; else the English text.
    QString translate(const QString& text) const;

private:
    QLocale _locale;
    // Worked out once: the lookup runs for every text on every rebuild.
    QString _languageCode;
};
