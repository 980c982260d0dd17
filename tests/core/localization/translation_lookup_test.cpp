// The translation lookup: English unchanged, the tables in order, the workflow table, the
// pattern rules, the English fallback, and Qt's own texts in the interface language.

#include "core/localization/app_locale.h"
#include "core/localization/app_localizations.h"
#include "core/localization/app_translator.h"
#include "core/localization/localization_controller.h"
#include "support/qt_printing.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each call builds its own AppLocalizations from the option's locale, so no language carries over
// from one check to the next, and the shared LocalizationController is not involved. A text
// without a translation comes back as the English passed in, which is what lets a test compare a
// miss with its own input.
QString tr(AppLocaleOption option, const QString& text) {
    return AppLocalizations(app_locale::locale(option)).translate(text);
}

// Blank input has to survive in every language, since a lookup that trimmed its key would change
// what the interface shows.
TEST(TranslationLookup, EnglishAndBlankTextsStayAsWritten) {
    for (AppLocaleOption option : app_locale::all()) {
        // Three spaces must come back as three spaces, neither trimmed to nothing nor taken for a
        // missing key.
        EXPECT_EQ(tr(option, u"   "_s), u"   "_s);
        // QString() compares equal to an empty string in Qt, so this accepts a null or an empty
        // answer and does not tell them apart.
        EXPECT_EQ(tr(option, QString()), QString());
    }
    EXPECT_EQ(tr(AppLocaleOption::english, u"Home"_s), u"Home"_s);
    // A text that a pattern rule would rewrite in German ("5 Downloads fehlgeschlagen") has to
    // pass through English untouched as well, so both plain keys and counted texts are covered.
    EXPECT_EQ(tr(AppLocaleOption::english, u"5 downloads failed"_s), u"5 downloads failed"_s);
    // A default-constructed AppLocalizations acts as English here; the English test of the pattern
    // rules relies on the same default.
    EXPECT_EQ(AppLocalizations().translate(u"Home"_s), u"Home"_s);
}

// One known key per language is compared in full, so a change of wording in a table has to be made
// here too. Russian is not sampled in this test; PatternRules below covers it.
TEST(TranslationLookup, TablesInOrderThenWorkflow) {
    EXPECT_EQ(tr(AppLocaleOption::persian, u"Home"_s), u"خانه"_s);
    EXPECT_EQ(tr(AppLocaleOption::chinese, u"History"_s), u"历史记录"_s);
    EXPECT_EQ(tr(AppLocaleOption::german, u"Downloads & accounts"_s), u"Downloads und Konten"_s);
    // The feminine form matters: the colour-source rule puts this same word into "Sigue la fuente
    // de color Predeterminada", so a new translation of "Default" also changes the result of that
    // rule.
    EXPECT_EQ(tr(AppLocaleOption::spanish, u"Default"_s), u"Predeterminada"_s);
    EXPECT_EQ(tr(AppLocaleOption::french, u"FFmpeg not found"_s), u"FFmpeg est introuvable"_s);
    // The key ends in the single ellipsis character. The same word with three full stops is
    // another key and finds nothing, as KeysMatchExactly checks.
    EXPECT_EQ(tr(AppLocaleOption::arabic, u"Loading…"_s), u"جارٍ التحميل…"_s);
    // Persian joins compound words with the zero-width non-joiner.
    EXPECT_EQ(tr(AppLocaleOption::persian, u"Search title or URL"_s), u"جست\u200Cوجوی عنوان یا نشانی"_s);
}

// What Qt's translation calls show: a right-to-left translation that begins with a name keeps
// the direction of its language; the rest come back as looked up, English as written.
TEST(TranslationLookup, RightToLeftSentencesThatBeginWithANameKeepTheirDirection) {
    // Goes through AppTranslator instead of tr() because the two answer differently: the
    // translator adds the direction mark and returns an empty string for a miss, while tr() gives
    // the bare table text and falls back to the English.
    const auto shown = [](AppLocaleOption option, const char* english) {
        AppTranslator translator;
        // The localizations must be set before translate is called, since they decide both the
        // table that is used and whether the language runs right to left.
        translator.setLocalizations(AppLocalizations(app_locale::locale(option)));
        return translator.translate("", english);
    };
    // U+200F is the invisible right-to-left mark. Text layout often takes a paragraph's direction
    // from its first strong character, and the Latin "T" would make this Persian sentence run left
    // to right, with its question mark at the wrong end. The mark in front settles the direction
    // first.
    EXPECT_EQ(shown(AppLocaleOption::persian, "Close Tavrane?"), u"\u200FTavrane بسته شود؟"_s);
    EXPECT_EQ(shown(AppLocaleOption::arabic, "yt-dlp is not available"), u"\u200Fyt-dlp غير متاح"_s);
    // U+0647 is an Arabic letter, so the sentence already starts with a strong right-to-left
    // character and needs no help. front() requires a non-empty string, so this check depends on
    // the text having an Arabic translation.
    EXPECT_EQ(shown(AppLocaleOption::arabic, "Close Tavrane?").front(), QChar(0x0647)) << "begins in Arabic: no mark";
    EXPECT_EQ(shown(AppLocaleOption::persian, "Home"), u"خانه"_s);
    // The German sentence also begins with the name, so the first character alone does not decide:
    // the language has to be right-to-left as well.
    EXPECT_EQ(shown(AppLocaleOption::german, "Close Tavrane?").front(), u'T') << "left-to-right languages get no mark";
    // An empty result is how a translator tells Qt that it has nothing, after which Qt goes on to
    // other translators and finally to the source text. Returning the English here would end that
    // search early and hide Qt's own catalogue.
    EXPECT_EQ(shown(AppLocaleOption::persian, "Something nobody wrote"), QString())
        << "untranslated: Qt shows the English";
}

// The lookup does not trim, fold case or even out punctuation, so a text in the code and its key
// in the table must agree character by character.
TEST(TranslationLookup, KeysMatchExactly) {
    // The near misses differ from real keys in one way each: a trailing space, a small first
    // letter, and three full stops in place of the ellipsis character. The last text resembles no
    // key at all.
    for (const QString& text : {u"Home "_s, u"home"_s, u"Loading..."_s, u"Something nobody wrote"_s}) {
        for (AppLocaleOption option : app_locale::all()) {
            EXPECT_EQ(tr(option, text), text) << app_locale::languageCode(option);
        }
    }
}

// Each row checks one text in one language, chosen for the edges of the rules.
TEST(TranslationLookup, PatternRules) {
    // The row names its own language, so rows can be added for a single language without giving
    // the text in the others.
    struct Case {
        AppLocaleOption option;
        QString english;
        QString expected;
    };
    // Some rows show where a rule stops. "Error: Error: boom" loses only its first prefix and
    // gives "Erreur : Error: boom", so the detail is not translated again. "Failed to fly: x" has
    // the right shape, but "fly" is no known action, so the whole text stays English. "1 download
    // removed." becomes "Se eliminaron 1 descargas.": the count is filled into the plural
    // sentence, with no singular form.
    const QList<Case> cases{
        {AppLocaleOption::german, u"5 downloads failed"_s, u"5 Downloads fehlgeschlagen"_s},
        {AppLocaleOption::russian, u"3 downloads are ready"_s, u"Готово загрузок: 3"_s},
        {AppLocaleOption::french, u"Failed to export: disk full"_s, u"Échec de l’export : disk full"_s},
        {AppLocaleOption::german, u"Failed to export logs: denied"_s, u"Protokollexport fehlgeschlagen: denied"_s},
        {AppLocaleOption::russian, u"Tavrane 1.3.0 is available"_s, u"Доступен Tavrane 1.3.0"_s},
        {AppLocaleOption::russian, u"Tavrane 1.3.0 is ready"_s, u"Tavrane 1.3.0 готов"_s},
        {AppLocaleOption::spanish, u"1 download removed."_s, u"Se eliminaron 1 descargas."_s},
        {AppLocaleOption::french, u"Error: Error: boom"_s, u"Erreur : Error: boom"_s},
        {AppLocaleOption::german, u"Preparing FFmpeg • 45%"_s, u"FFmpeg wird vorbereitet • 45 %"_s},
        {AppLocaleOption::german, u"Work is active. Retry the YouTube link."_s,
         u"Work ist aktiv. Versuchen Sie den YouTube-Link erneut."_s},
        {AppLocaleOption::chinese, u"Download cover"_s, u"下载封面"_s},
        {AppLocaleOption::german, u"Settings applied · 24 preferences · 2 presets"_s,
         u"Einstellungen angewendet · 24 Voreinstellungen · 2 Profile"_s},
        // The colour-source name is itself translated.
        {AppLocaleOption::spanish, u"Follows Default color source"_s, u"Sigue la fuente de color Predeterminada"_s},
        {AppLocaleOption::french, u"Failed to fly: x"_s, u"Failed to fly: x"_s},
        // "$" must not match before a final line break.
        {AppLocaleOption::german, u"5 downloads failed\n"_s, u"5 downloads failed\n"_s},
    };
    for (const Case& c : cases) {
        // The English text is added to the message because the compared values alone do not name
        // the row. EXPECT_EQ does not stop the test, so one run reports every row that differs.
        EXPECT_EQ(tr(c.option, c.english), c.expected) << c.english;
    }
}

TEST(InterfaceLanguages, FromCode) {
    // The language part alone decides. Script and region are dropped, so a code for traditional
    // Chinese in Taiwan still selects the one Chinese option, whose locale is zh_CN.
    EXPECT_EQ(app_locale::fromCode(u"zh-Hant-TW"_s), AppLocaleOption::chinese);
    // Codes are matched without regard to case.
    EXPECT_EQ(app_locale::fromCode(u"EN"_s), AppLocaleOption::english);
    // A language the application does not have gives English, not an error, so a caller cannot
    // tell "pt" from "en" by the result.
    EXPECT_EQ(app_locale::fromCode(u"pt"_s), AppLocaleOption::english);
    EXPECT_EQ(app_locale::fromCode(std::nullopt), AppLocaleOption::english);
    EXPECT_EQ(app_locale::fromCode(u""_s), AppLocaleOption::english);
    // An underscore separates the region as well as a hyphen does, and mixed case in both parts
    // makes no difference.
    EXPECT_EQ(app_locale::fromCode(u"FA_ir"_s), AppLocaleOption::persian);
}

// The list is read as an order of preference, and the first supported language in it wins.
TEST(InterfaceLanguages, FromSystemLocales) {
    // "pt-BR" has to be skipped, not turned into English. Passing just the first entry to fromCode
    // would give English here and never reach "de-AT".
    EXPECT_EQ(app_locale::fromSystemLocales({u"pt-BR"_s, u"de-AT"_s}), AppLocaleOption::german);
    // Both languages are supported, so only their position decides: Persian comes first and is
    // chosen.
    EXPECT_EQ(app_locale::fromSystemLocales({u"fa_IR"_s, u"ar_SA"_s}), AppLocaleOption::persian);
    EXPECT_EQ(app_locale::fromSystemLocales({}), AppLocaleOption::english);
}

// Support is decided by language, while supportedLocales gives one fixed region for each.
TEST(InterfaceLanguages, SupportAndDirection) {
    // Afghanistan is not the listed region for Persian (fa_IR is), yet the locale is accepted
    // because its language matches. The same holds for en_GB beside en_US.
    EXPECT_TRUE(app_locale::isSupported(QLocale(u"fa_AF"_s)));
    EXPECT_TRUE(app_locale::isSupported(QLocale(u"en_GB"_s)));
    EXPECT_FALSE(app_locale::isSupported(QLocale(u"pt_PT"_s)));
    QStringList names;
    for (const QLocale& locale : app_locale::supportedLocales()) {
        names.append(locale.name());
    }
    // Joining the names checks the members, their regions and their order in one comparison. A new
    // language has to be added here at its own position.
    EXPECT_EQ(names.join(u' '), u"en_US fa_IR ar_SA es_ES fr_FR de_DE ru_RU zh_CN"_s);
    for (AppLocaleOption option : app_locale::all()) {
        // Comparing two booleans checks both sides in one line: Persian and Arabic must be
        // right-to-left, and the other languages must not be.
        EXPECT_EQ(app_locale::isRtl(option), option == AppLocaleOption::persian || option == AppLocaleOption::arabic);
    }
    EXPECT_EQ(app_locale::nativeName(AppLocaleOption::chinese), u"简体中文"_s);
    // The flag follows the region of the supported locale, ar_SA, since a language has no flag of
    // its own.
    EXPECT_EQ(app_locale::flagCountryCode(AppLocaleOption::arabic), u"SA"_s);
}

// Qt's own texts (the file dialog shown where the desktop offers no chooser) follow the
// interface language from Qt's catalogue; the application's table still answers first for what
// it has, and English takes Qt's texts as written.
TEST(InterfaceLanguages, QtsOwnTextsFollowTheInterfaceLanguage) {
    // The controller is one shared instance for the whole process, so the language set here would
    // stay in force for later tests unless it is put back at the end.
    LocalizationController* localization = LocalizationController::instance();
    for (AppLocaleOption option : app_locale::all()) {
        // The change has to take effect before setOption returns, because the translations are
        // read on the next lines without running the event loop.
        localization->setOption(option);
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        // Only the difference from English is checked, as the exact wording belongs to Qt's
        // catalogue. For German the left side must be false, for English it must be true. A
        // catalogue that failed to load leaves "Look in:" in place and fails the check for that
        // language.
        EXPECT_EQ(lookIn == u"Look in:"_s, option == AppLocaleOption::english) << lookIn.toStdString();
        // The expected value comes from the application's own table, so a different wording in
        // Qt's catalogue must not win. This keeps a Cancel button in a Qt dialog worded like the
        // application's own.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), tr(option, u"Cancel"_s))
            << app_locale::languageCode(option).toStdString();
    }
    // Persian is used because it runs right to left, and so could turn the direction of the whole
    // application.
    localization->setOption(AppLocaleOption::persian);
    // Lets queued events run before the direction is read, so that a change arriving through the
    // event loop would be seen as well.
    QCoreApplication::processEvents();
    // The application-wide direction must stay left-to-right even in Persian. If Qt turned its
    // layouts too, parts the interface has already mirrored would be mirrored a second time.
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight) << "the interface mirrors itself";
    // Puts English back for tests that run later in the same process. The checks above use EXPECT
    // and do not return early, so this line is reached even when one of them fails.
    localization->setOption(AppLocaleOption::english);
}

}  // namespace
