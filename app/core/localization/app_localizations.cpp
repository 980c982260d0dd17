/*
 * Finds the translation of an English text by trying sources from the most exact to the most
 * general, and stops at the first that knows it. The English text itself is the key, so a
 * differing character or space misses the exact tables. Pattern rules may call back into translate
 * for the pieces they capture, so a piece passes through the same chain.
 */
#include "core/localization/app_localizations.h"

#include "core/localization/translation_pattern_rules.h"
#include "core/localization/translation_tables.h"

namespace {

// The language part of a locale name such as "fa_IR".
QString languageOf(const QLocale& locale) {
    const QString name = locale.name();
    const qsizetype cut = name.indexOf(QLatin1Char('_'));
    // A name without a territory, such as "C", is used whole.
    return cut < 0 ? name : name.left(cut);
}

}  // namespace

// The code is read from `_locale`, not from the moved-from parameter; this relies on `_locale`
// being declared first in the class.
AppLocalizations::AppLocalizations(QLocale locale) : _locale(std::move(locale)), _languageCode(languageOf(_locale)) {}

QString AppLocalizations::translate(const QString& text) const {
    if (text.trimmed().isEmpty()) {
        return text;
    }
    if (_languageCode == QLatin1String("en")) {
        return text;
    }
    for (const translation_tables::LanguageTable& table : translation_tables::languageTables()) {
        const auto language = table.constFind(_languageCode);
        // A table without this language is passed over; the next may still have it.
        if (language == table.constEnd()) {
            continue;
        }
        if (const auto entry = language->constFind(text); entry != language->constEnd()) {
            return *entry;
        }
    }
    // The remaining sources are addressed by column number, so a language without one has nothing
    // more to search.
    const std::optional<int> column = translation_tables::columnOf(_languageCode);
    if (!column) {
        return text;
    }
    const auto& workflow = translation_tables::workflowTable();
    if (const auto row = workflow.constFind(text); row != workflow.constEnd()) {
        const QString& translation = row->at(std::size_t(*column));
        // A row with an empty cell settles on English; the pattern rules are not tried for it.
        return translation.isEmpty() ? text : translation;
    }
    const auto translateCapture = [this](const QString& capture) { return translate(capture); };
    return translation_pattern_rules::apply(text, *column, translateCapture).value_or(text);
}
