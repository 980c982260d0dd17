#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The constant translation data for the seven languages other than English. The English text
// is the key everywhere; a missing entry leaves the English text on screen.
namespace translation_tables {

// The column of a language code in the workflow and action tables, or none.
std::optional<int> columnOf(const QString& languageCode);

// The per-language tables, searched first, second and third: language code -> English -> text.
using LanguageTable = QHash<QString, QHash<QString, QString>>;
const std::array<LanguageTable, 3>& languageTables();

// English -> the seven translations in column order ("fa", "ar", "es", "fr", "de", "ru", "zh").
using Row = std::array<QString, 7>;
const QHash<QString, Row>& workflowTable();

}  // namespace translation_tables
