#include "core/localization/app_localizations.h"

#include "core/localization/translation_pattern_rules.h"
#include "core/localization/translation_tables.h"

AppLocalizations::AppLocalizations(QLocale locale) : _locale(std::move(locale)) {}

QString AppLocalizations::languageCode() const {
    const QString name = _locale.name();
    const qsizetype cut = name.indexOf(QLatin1Char('_'));
    return cut < 0 ? name : name.left(cut);
}

QString AppLocalizations::translate(const QString& text) const {
    if (text.trimmed().isEmpty()) {
        return text;
    }
    const QString code = languageCode();
    if (code == QLatin1String("en")) {
        return text;
    }
    for (const translation_tables::LanguageTable& table : translation_tables::languageTables()) {
        const auto language = table.constFind(code);
        if (language == table.constEnd()) {
            continue;
        }
        if (const auto entry = language->constFind(text); entry != language->constEnd()) {
            return *entry;
        }
    }
    const std::optional<int> column = translation_tables::columnOf(code);
    if (!column) {
        return text;
    }
    const auto& workflow = translation_tables::workflowTable();
    if (const auto row = workflow.constFind(text); row != workflow.constEnd()) {
        return row->at(std::size_t(*column));
    }
    const auto translateCapture = [this](const QString& capture) { return translate(capture); };
    return translation_pattern_rules::apply(text, *column, translateCapture).value_or(text);
}
