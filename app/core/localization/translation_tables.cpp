/*
 * Reads the JSON translation files into hash tables keyed by the English text, and maps language
 * codes to column numbers and back. The first call to languageTables or workflowTable reads every
 * language's files through readTables; later calls return references to the same data. The order
 * of kColumns ties the parts together: the number columnOf gives is the index at which readTables
 * stored that language's workflow text.
 */
#include "core/localization/translation_tables.h"

#include "shared/log/app_logger.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace translation_tables {

namespace {

// A code's position is its column number, so it must match the order of the seven strings in a
// Row; adding a code means enlarging Row too.
const QStringList kColumns{u"fa"_s, u"ar"_s, u"es"_s, u"fr"_s, u"de"_s, u"ru"_s, u"zh"_s};

// The per-language tables in the order the lookup searches them.
const std::array<QString, 4> kLanguageTableFiles{u"screens"_s, u"settings"_s, u"extras"_s, u"added"_s};
const QString kWorkflowFile = u"workflow"_s;

// English -> translation from one data file, empty translations left out.
QHash<QString, QString> readTranslations(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AppLogger::error(u"Translation data missing: "_s + path);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        AppLogger::error(u"Translation data unreadable: "_s + path, error.errorString());
        return {};
    }
    const QJsonObject entries = document.object();
    QHash<QString, QString> translations;
    translations.reserve(entries.size());
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
        // A value that is not a string also reads as empty here and is dropped.
        const QString translation = entry.value().toString();
        if (!translation.isEmpty()) {
            translations.insert(entry.key(), translation);
        }
    }
    return translations;
}

// Must not be called from another file's static initialiser, since kColumns may not be built yet.
const Tables& compiledTables() {
    static const Tables tables = readTables(compiledFolder());
    return tables;
}

}  // namespace

// The match is exact: "fa" gives 0 and "zh" gives 6, while "en" gives none.
std::optional<int> columnOf(const QString& languageCode) {
    const qsizetype column = kColumns.indexOf(languageCode);
    return column < 0 ? std::nullopt : std::optional<int>(int(column));
}

QString languageOf(int column) {
    return kColumns.value(column);
}

const std::array<LanguageTable, 4>& languageTables() {
    return compiledTables().languages;
}

const QHash<QString, Row>& workflowTable() {
    return compiledTables().workflow;
}

QString dataFile(const QString& languageCode, const QString& table, const QString& folder) {
    return u"%1/%2/%3.json"_s.arg(folder, languageCode, table);
}

Tables readTables(const QString& folder) {
    Tables tables;
    for (int column = 0; column < kColumns.size(); ++column) {
        const QString& code = kColumns.at(column);
        for (std::size_t table = 0; table < kLanguageTableFiles.size(); ++table) {
            const QString path = dataFile(code, kLanguageTableFiles.at(table), folder);
            tables.languages.at(table).insert(code, readTranslations(path));
        }
        const QHash<QString, QString> workflow = readTranslations(dataFile(code, kWorkflowFile, folder));
        for (auto entry = workflow.constBegin(); entry != workflow.constEnd(); ++entry) {
            // The first language that has a text creates its row of seven empty strings; later
            // languages fill their own column, "de" writing index 4.
            tables.workflow[entry.key()].at(std::size_t(column)) = entry.value();
        }
    }
    return tables;
}

}  // namespace translation_tables
