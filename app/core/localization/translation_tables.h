#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <optional>

// The translation data for the seven languages other than English. The English text is the key
// everywhere; a missing entry leaves the English text on screen. The data lives in one JSON file
// per language and table (translations/<language>/<table>.json, compiled into the application
// as resources) so that translators can review and correct it without touching code; it is read
// once, when the first text is looked up.
namespace translation_tables {

// The column of a language code in the workflow and action tables, or none.
std::optional<int> columnOf(const QString& languageCode);

// The language code of a column: the inverse of columnOf.
QString languageOf(int column);

// The per-language tables, searched in order before the workflow table: language code ->
// English -> text.
using LanguageTable = QHash<QString, QHash<QString, QString>>;
const std::array<LanguageTable, 4>& languageTables();

// English -> the seven translations in column order ("fa", "ar", "es", "fr", "de", "ru", "zh").
// An entry left empty has no translation in that language.
using Row = std::array<QString, 7>;
const QHash<QString, Row>& workflowTable();

// Where the data files sit among the application's resources.
inline QString compiledFolder() {
    return QStringLiteral(":/translations");
}

// One language's file for a table: "screens", "settings", "extras" and "added" (the
// per-language tables in search order) or "workflow".
QString dataFile(const QString& languageCode, const QString& table, const QString& folder = compiledFolder());

struct Tables {
    std::array<LanguageTable, 4> languages;
    QHash<QString, Row> workflow;
};
// Every language's files under `folder`. A file that is missing or broken leaves its texts in
// English (and says so in the log); so does an empty translation.
Tables readTables(const QString& folder);

}  // namespace translation_tables
