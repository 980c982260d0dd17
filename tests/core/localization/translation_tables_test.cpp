// The translation data files compiled into the application: every language holds every key of
// every table in the reference order, each one translated, and the lookup answers from them.

#include "core/localization/translation_tables.h"
#include "core/localization/app_locale.h"
#include "core/localization/app_localizations.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

using Json = nlohmann::ordered_json;

// The table files in the order the lookup searches them.
const QStringList kTableNames{u"screens"_s, u"settings"_s, u"extras"_s, u"added"_s, u"workflow"_s};

// Texts that are already right in a language as they stand: product names in every language,
// and words a language writes exactly as English does.
const QSet<QString> kNamesKeptEverywhere{u"FFmpeg"_s, u"Material Expressive"_s, u"Material You"_s};
// Matching is by exact text, case included, which is why "Error" and "ERROR" are separate entries.
// The outer key is the language code; a language absent here, such as fa or ar, gets an empty set
// and has no shared words.
const QHash<QString, QSet<QString>> kWordsSharedWithEnglish{
    {u"es"_s, {u"Audio"_s, u"Proxy"_s, u"Original"_s, u"Error"_s, u"Fatal"_s, u"ERROR"_s, u"FATAL"_s, u"ID %1"_s}},
    {u"fr"_s,
     {u"Version"_s, u"Violet"_s, u"Orange"_s, u"Indigo"_s, u"Audio"_s, u"Proxy"_s, u"Format"_s, u"Trace"_s, u"Info"_s,
      u"Fatal"_s, u"TRACE"_s, u"INFO"_s, u"FATAL"_s, u"ID %1"_s}},
    {u"de"_s, {u"Details"_s,   u"Cover"_s,
               u"Version"_s,   u"Liquid Glass (Beta)"_s,
               u"Downloads"_s, u"Downloads / Tavrane"_s,
               u"Orange"_s,    u"Indigo"_s,
               u"Video"_s,     u"Audio"_s,
               u"Proxy"_s,     u"Engine"_s,
               u"Original"_s,  u"Format"_s,
               u"Trace"_s,     u"Debug"_s,
               u"Info"_s,      u"TRACE"_s,
               u"DEBUG"_s,     u"INFO"_s,
               u"ID %1"_s}},
    // A format's id keeps the Latin abbreviation, as "Format ID" does in these languages.
    {u"ru"_s, {u"ID %1"_s}},
    {u"zh"_s, {u"ID %1"_s}},
};

// The English texts that must reach every translation unchanged.
const QStringList kNamesNeverTranslated{u"Tavrane"_s, u"HTTP"_s};

// English is left out because its texts are the lookup keys themselves. The order left by
// app_locale::all() matters: TellingRowsStandAsGiven pairs the language at each position with the
// translation at the same position in its rows.
QList<AppLocaleOption> translatedLanguages() {
    QList<AppLocaleOption> options = app_locale::all();
    options.removeAll(AppLocaleOption::english);
    return options;
}

// One table file as written: its keys in file order (a key written twice shows twice) and its
// translations.
struct TableFile {
    // Filled during parsing rather than from the finished document, since an object merges a
    // repeated key into one entry and would hide the repetition.
    QStringList keys;
    // Holds one value per key. A value that is not a JSON string is stored as a null QString, so
    // the blank check in EveryEntryIsTranslated reports it.
    QHash<QString, QString> translations;
};

// Collects the keys through a parser callback and the translations from the parsed document.
// Malformed JSON leaves the translations empty, while keys met before the break may still be
// listed.
TableFile readTableFile(const QString& path) {
    const QByteArray bytes = test_support::readFile(path);
    TableFile file;
    // Inside the outermost object the parser reports keys at depth 1, so the depth test keeps out
    // keys of any nested object.
    const auto recordKeys = [&file](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1) {
            file.keys.append(QString::fromStdString(parsed.get<std::string>()));
        }
        // Returning true keeps the element; false would drop it from the document that the
        // translations are read from.
        return true;
    };
    // The final false turns exceptions off: unparsable input gives a discarded value, for which
    // is_object() is false, and the loop below is skipped.
    const Json document = Json::parse(bytes.begin(), bytes.end(), recordKeys, false);
    if (document.is_object()) {
        for (const auto& [english, translation] : document.items()) {
            file.translations.insert(
                QString::fromStdString(english),
                translation.is_string() ? QString::fromStdString(translation.get<std::string>()) : QString());
        }
    }
    return file;
}

// The English keys of each table in table order, as the screens produce them.
const QHash<QString, QStringList>& referenceKeys() {
    // Built once on first use by the lambda called in place, then shared by the tests, so the
    // returned reference stays valid until the program ends.
    static const QHash<QString, QStringList> keys = [] {
        // The reference list is read from the source tree through a path fixed at compile time,
        // whereas languageFiles reads the tables from the resources.
        const QByteArray bytes =
            test_support::readFile(QStringLiteral(TAVRANE_SOURCE_DIR "/app/core/localization/translations/keys.json"));
        // Exceptions stay on here, unlike in readTableFile: a broken reference list stops the test
        // that asked for it instead of yielding an empty list to compare against.
        const Json document = Json::parse(bytes.begin(), bytes.end());
        QHash<QString, QStringList> tables;
        for (const auto& [table, list] : document.items()) {
            for (const Json& key : list) {
                tables[QString::fromStdString(table)].append(QString::fromStdString(key.get<std::string>()));
            }
        }
        return tables;
    }();
    return keys;
}

// The table files of one language, read from the application's resources.
QList<TableFile> languageFiles(const QString& code) {
    // Entries line up with kTableNames, and callers rely on that by using one index for both
    // lists.
    QList<TableFile> files;
    for (const QString& table : kTableNames) {
        files.append(readTableFile(translation_tables::dataFile(code, table)));
    }
    return files;
}

// Where two key lists first part, for a readable failure.
QString firstDifference(const QStringList& written, const QStringList& reference) {
    // Runs to the longer length, so a list that merely stops early is reported too. Written A, B
    // against expected A, B, C differs at index 2, where the written side reads "(end)". Indexes
    // count from zero.
    for (qsizetype i = 0; i < std::max(written.size(), reference.size()); ++i) {
        const QString a = written.value(i, u"(end)"_s);
        const QString b = reference.value(i, u"(end)"_s);
        if (a != b) {
            // Both texts go in through one arg() call, because keys may themselves contain markers
            // such as "ID %1"; chained calls could substitute into the text just inserted.
            return u"entry %1: written \"%2\", expected \"%3\""_s.arg(i).arg(a, b);
        }
    }
    return {};
}

// Goes through AppLocalizations, the lookup the application offers, so tests using it check the
// answer given for a language and not merely the file contents.
QString translated(AppLocaleOption option, const QString& text) {
    return AppLocalizations(app_locale::locale(option)).translate(text);
}

TEST(TranslationTables, ReferenceKeysAsListed) {
    // The five tables list 373 + 93 + 18 + 85 + 213 = 782 keys, of which 780 are distinct, so two
    // listings are repeats. Adding a new key changes its table's count and the distinct count;
    // repeating an existing one changes only the table's count.
    const auto& reference = referenceKeys();
    EXPECT_EQ(reference.value(u"screens"_s).size(), 373);
    EXPECT_EQ(reference.value(u"settings"_s).size(), 93);
    EXPECT_EQ(reference.value(u"extras"_s).size(), 18);
    EXPECT_EQ(reference.value(u"added"_s).size(), 85);
    EXPECT_EQ(reference.value(u"workflow"_s).size(), 213);
    QSet<QString> distinct;
    for (const QStringList& keys : reference) {
        distinct.unite(QSet<QString>(keys.begin(), keys.end()));
    }
    EXPECT_EQ(distinct.size(), 780);
}

TEST(TranslationTables, EveryLanguageHasTheReferenceKeysInOrder) {
    for (AppLocaleOption option : translatedLanguages()) {
        const QString code = app_locale::languageCode(option);
        const QList<TableFile> files = languageFiles(code);
        for (qsizetype table = 0; table < kTableNames.size(); ++table) {
            const QStringList& expected = referenceKeys().value(kTableNames.at(table));
            // List equality covers order, gaps, extras and repeated keys at once; the message then
            // names the first place where they part.
            EXPECT_EQ(files.at(table).keys, expected)
                << code << "/" << kTableNames.at(table) << ": " << firstDifference(files.at(table).keys, expected);
        }
    }
}

TEST(TranslationTables, EveryEntryIsTranslated) {
    for (AppLocaleOption option : translatedLanguages()) {
        const QString code = app_locale::languageCode(option);
        const QSet<QString> shared = kWordsSharedWithEnglish.value(code);
        const QList<TableFile> files = languageFiles(code);
        for (qsizetype table = 0; table < kTableNames.size(); ++table) {
            for (const QString& english : files.at(table).keys) {
                const QString translation = files.at(table).translations.value(english);
                const QString where = code + u'/' + kTableNames.at(table) + u": "_s + english;
                // Trimming makes a translation of spaces alone count as blank. This applies to the
                // exempt words as well; their exemption below covers only being equal to the
                // English.
                EXPECT_FALSE(translation.trimmed().isEmpty()) << where;
                // The exemption belongs to a language, not to the word: "Cover" may stay as it is
                // in de, but the same text left unchanged in fr is reported.
                if (!kNamesKeptEverywhere.contains(english) && !shared.contains(english)) {
                    EXPECT_NE(translation, english) << where;
                }
            }
        }
    }
}

TEST(TranslationTables, NumbersAndFixedNamesReachTheTranslation) {
    // Without the Unicode option, \d matches only the digits 0 to 9, so a translation that writes
    // a number in Persian or Arabic digits does not match its key. Placeholders count as well: "ID
    // %1" yields "1".
    static const QRegularExpression number(u"\\d+"_s);
    const auto numbersIn = [](const QString& text) {
        QStringList numbers;
        for (const QRegularExpressionMatch& match : number.globalMatch(text)) {
            numbers.append(match.captured());
        }
        // Sorted because another language may place the numbers in a different order; only the set
        // of numbers and how often each occurs must agree.
        numbers.sort();
        return numbers;
    };
    for (AppLocaleOption option : translatedLanguages()) {
        const QString code = app_locale::languageCode(option);
        for (const TableFile& file : languageFiles(code)) {
            for (auto entry = file.translations.constBegin(); entry != file.translations.constEnd(); ++entry) {
                EXPECT_EQ(numbersIn(entry.value()), numbersIn(entry.key())) << code << ": " << entry.key();
                for (const QString& name : kNamesNeverTranslated) {
                    // A plain substring test with case respected, so a key containing "HTTPS" also
                    // requires "HTTP" in its translation.
                    if (entry.key().contains(name)) {
                        EXPECT_TRUE(entry.value().contains(name)) << code << ": " << entry.key();
                    }
                }
            }
        }
    }
}

TEST(TranslationTables, LookupAnswersFromTheEarliestTableHoldingTheKey) {
    for (AppLocaleOption option : translatedLanguages()) {
        const QString code = app_locale::languageCode(option);
        const QList<TableFile> files = languageFiles(code);
        // Remembers the translation from the first table that holds a key. Files are visited in
        // kTableNames order, so the first one met is the one the lookup must return.
        QHash<QString, QString> firstAnswer;
        for (const TableFile& file : files) {
            for (const QString& english : file.keys) {
                const QString translation = file.translations.value(english);
                if (const auto earlier = firstAnswer.constFind(english); earlier != firstAnswer.constEnd()) {
                    // A later entry is never reached; it must not say something else.
                    EXPECT_EQ(translation, *earlier) << code << ": " << english;
                    // The lookup was already compared with the first entry, so a repeat only has
                    // to agree with it.
                    continue;
                }
                firstAnswer.insert(english, translation);
                EXPECT_EQ(translated(option, english), translation) << code << ": " << english;
            }
        }
    }
}

TEST(TranslationTables, TellingRowsStandAsGiven) {
    struct Row {
        QString english;
        // The size is tied to the number of translated languages: with an eighth language, at()
        // throws for column 7 until the rows are extended.
        std::array<QString, 7> translations;  // fa, ar, es, fr, de, ru, zh
    };
    const QList<Row> rows{
        {u"Home"_s, {u"خانه"_s, u"الرئيسية"_s, u"Inicio"_s, u"Accueil"_s, u"Start"_s, u"Главная"_s, u"主页"_s}},
        {u"Cancel"_s, {u"لغو"_s, u"إلغاء"_s, u"Cancelar"_s, u"Annuler"_s, u"Abbrechen"_s, u"Отмена"_s, u"取消"_s}},
        {u"Search title or URL"_s,
         {u"جست\u200Cوجوی عنوان یا نشانی"_s, u"ابحث عن العنوان أو الرابط"_s, u"Buscar título o URL"_s,
          u"Rechercher un titre ou une URL"_s, u"Titel oder URL suchen"_s, u"Поиск по названию или URL"_s,
          u"搜索标题或网址"_s}},
        {u"Loading…"_s,
         {u"در حال بارگذاری…"_s, u"جارٍ التحميل…"_s, u"Cargando…"_s, u"Chargement…"_s, u"Wird geladen…"_s,
          u"Загрузка…"_s, u"加载中…"_s}},
        {u"History"_s,
         {u"تاریخچه"_s, u"السجل"_s, u"Historial"_s, u"Historique"_s, u"Verlauf"_s, u"История"_s, u"历史记录"_s}},
        {u"Downloads & accounts"_s,
         {u"دانلودها و حساب\u200Cها"_s, u"التنزيلات والحسابات"_s, u"Descargas y cuentas"_s,
          u"Téléchargements et comptes"_s, u"Downloads und Konten"_s, u"Загрузки и аккаунты"_s, u"下载与账号"_s}},
        {u"Anonymous mode · safest default"_s,
         {u"حالت ناشناس · امن\u200Cترین پیش\u200Cفرض"_s, u"الوضع المجهول · الإعداد الافتراضي الأكثر أمانًا"_s,
          u"Modo anónimo · opción predeterminada más segura"_s, u"Mode anonyme · choix par défaut le plus sûr"_s,
          u"Anonymer Modus · sicherste Voreinstellung"_s, u"Анонимный режим · самый безопасный вариант"_s,
          u"匿名模式 · 最安全的默认选项"_s}},
        {u"Default"_s,
         {u"پیش\u200Cفرض"_s, u"افتراضي"_s, u"Predeterminada"_s, u"Par défaut"_s, u"Standard"_s, u"По умолчанию"_s,
          u"默认"_s}},
        {u"Paste a complete HTTP or HTTPS link."_s,
         {u"یک پیوند کامل HTTP یا HTTPS جایگذاری کنید."_s, u"الصق رابط HTTP أو HTTPS كاملًا."_s,
          u"Pega un enlace HTTP o HTTPS completo."_s, u"Collez un lien HTTP ou HTTPS complet."_s,
          u"Fügen Sie einen vollständigen HTTP- oder HTTPS-Link ein."_s, u"Вставьте полную ссылку HTTP или HTTPS."_s,
          u"请粘贴完整的 HTTP 或 HTTPS 链接。"_s}},
        {u"FFmpeg not found"_s,
         {u"FFmpeg پیدا نشد"_s, u"لم يتم العثور على FFmpeg"_s, u"No se encontró FFmpeg"_s, u"FFmpeg est introuvable"_s,
          u"FFmpeg wurde nicht gefunden"_s, u"FFmpeg не найден"_s, u"未找到 FFmpeg"_s}},
        {u"Checking the built-in tools…"_s,
         {u"در حال بررسی ابزارهای داخلی…"_s, u"جارٍ فحص الأدوات المضمّنة…"_s,
          u"Comprobando las herramientas integradas…"_s, u"Vérification des outils intégrés…"_s,
          u"Integrierte Werkzeuge werden geprüft…"_s, u"Проверка встроенных инструментов…"_s, u"正在检查内置工具…"_s}},
    };
    const QList<AppLocaleOption> languages = translatedLanguages();
    for (const Row& row : rows) {
        for (qsizetype column = 0; column < languages.size(); ++column) {
            EXPECT_EQ(translated(languages.at(column), row.english), row.translations.at(std::size_t(column)))
                << app_locale::languageCode(languages.at(column)) << ": " << row.english;
        }
    }
}

// Uses a text with many line breaks to show that a key differing only in its breaks is not
// recognised and comes back unchanged.
TEST(TranslationTables, KeysMatchCharacterForCharacter) {
    const QString resetWarning =
        u"This will permanently delete:\n\n• All download history\n• All settings and preferences\n"
        u"• All logs and cache\n• All saved data\n\nDownloaded files will NOT be deleted.\n\n"
        u"The app will restart automatically after reset."_s;
    QString windowsBreaks = resetWarning;
    windowsBreaks.replace(u"\n"_s, u"\r\n"_s);
    QString singleBreaks = resetWarning;
    // Three double breaks become single ones, taking the text from 9 line breaks to 6 while the
    // words stay the same.
    singleBreaks.replace(u"\n\n"_s, u"\n"_s);
    for (AppLocaleOption option : translatedLanguages()) {
        const QString code = app_locale::languageCode(option);
        // The exact key has to be translated first; otherwise the near misses below would come
        // back unchanged for any text and prove nothing.
        EXPECT_NE(translated(option, resetWarning), resetWarning) << code;
        EXPECT_EQ(translated(option, resetWarning).count(u'\n'), resetWarning.count(u'\n')) << code;
        for (const QString& near : {windowsBreaks, singleBreaks, resetWarning + u'\n'}) {
            EXPECT_EQ(translated(option, near), near) << code;
        }
    }
}

TEST(TranslationTables, MissingBrokenOrEmptyDataLeavesEnglish) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString root = folder.path();
    // Passing root places the file where readTables(root) looks for it, apart from the built-in
    // data. This table has one usable entry and one empty translation.
    test_support::writeFile(translation_tables::dataFile(u"fa"_s, u"screens"_s, root),
                            u"{\n  \"Home\": \"خانه\",\n  \"Open\": \"\"\n}\n"_s.toUtf8());
    // Cut off after the colon, so the JSON cannot be parsed.
    test_support::writeFile(translation_tables::dataFile(u"ar"_s, u"screens"_s, root), "{\"Home\": ");
    test_support::writeFile(translation_tables::dataFile(u"de"_s, u"workflow"_s, root),
                            u"{\"Retry\": \"Wiederholen\"}"_s.toUtf8());

    const translation_tables::Tables tables = translation_tables::readTables(root);
    // languages is indexed first by table, with 0 for screens and 1 for settings, and then by
    // language code.
    const QHash<QString, QString> persian = tables.languages.at(0).value(u"fa"_s);
    EXPECT_EQ(persian.value(u"Home"_s), u"خانه"_s);
    // An empty translation must not be stored, or the lookup would have a blank to answer with in
    // place of the English text.
    EXPECT_FALSE(persian.contains(u"Open"_s));
    EXPECT_TRUE(tables.languages.at(0).value(u"ar"_s).isEmpty());
    EXPECT_TRUE(tables.languages.at(1).value(u"fa"_s).isEmpty());
    // The workflow table is keyed by English text with one row across the languages. An assertion,
    // since the row checks below mean nothing without this entry.
    ASSERT_EQ(tables.workflow.size(), 1);
    const translation_tables::Row& row = tables.workflow.value(u"Retry"_s);
    for (std::size_t column = 0; column < row.size(); ++column) {
        // Columns run fa, ar, es, fr, de from zero, so de is 4. Languages without a file for this
        // table keep an empty cell.
        EXPECT_EQ(row.at(column), column == 4 ? u"Wiederholen"_s : QString()) << column;
    }
}

}  // namespace
