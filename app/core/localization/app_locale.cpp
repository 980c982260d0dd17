/*
 * Describes the interface languages in one constant table and maps between options, locales and
 * language codes. The enumeration's value is the index into the table, so going from an option to
 * its data is a plain array access. The reverse direction reduces a name to its lower-case
 * language part and searches the options in order. Region and script therefore never affect which
 * option is matched.
 */
#include "core/localization/app_locale.h"

#include <array>

namespace app_locale {

namespace {

struct LocaleData {
    const char* code;
    const char* country;
    const char16_t* nativeName;
    const char* englishName;
};

// Rows must stand in the order of AppLocaleOption, since they are found by position. A row too few
// would still compile and leave null pointers at the end.
constexpr std::array<LocaleData, kAppLocaleOptionCount> kData{{
    {"en", "US", u"English", "English"},
    {"fa", "IR", u"فارسی", "Persian"},
    {"ar", "SA", u"العربية", "Arabic"},
    {"es", "ES", u"Español", "Spanish"},
    {"fr", "FR", u"Français", "French"},
    {"de", "DE", u"Deutsch", "German"},
    {"ru", "RU", u"Русский", "Russian"},
    {"zh", "CN", u"简体中文", "Chinese"},
}};

const LocaleData& dataOf(AppLocaleOption option) {
    // at() throws std::out_of_range for a value outside the enumeration, so numbers coming from
    // QML need a range check first.
    return kData.at(std::size_t(option));
}

// The lower-cased language part of a locale name: before the first "-" or "_".
QString languagePart(const QString& name) {
    const QString lower = name.toLower();
    // "zh_Hant_TW" is cut to "zh" and "fa-IR" to "fa"; a plain "de" has no separator and is kept
    // whole.
    const qsizetype cut = lower.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    return cut < 0 ? lower : lower.left(cut);
}

// Expects a code already reduced by languagePart; "fa-IR" as it stands would match nothing.
std::optional<AppLocaleOption> optionForLanguage(const QString& language) {
    for (AppLocaleOption option : all()) {
        if (languageCode(option) == language) {
            return option;
        }
    }
    return std::nullopt;
}

}  // namespace

QList<AppLocaleOption> all() {
    QList<AppLocaleOption> options;
    for (int i = 0; i < kAppLocaleOptionCount; ++i) {
        options.append(AppLocaleOption(i));
    }
    return options;
}

QLocale locale(AppLocaleOption option) {
    const LocaleData& data = dataOf(option);
    // Persian gives "fa_IR", from which QLocale takes both language and territory.
    return QLocale(QStringLiteral("%1_%2").arg(QLatin1String(data.code), QLatin1String(data.country)));
}

QString languageCode(AppLocaleOption option) {
    return QString::fromLatin1(dataOf(option).code);
}

QString nativeName(AppLocaleOption option) {
    return QString::fromUtf16(dataOf(option).nativeName);
}

QString englishName(AppLocaleOption option) {
    return QString::fromLatin1(dataOf(option).englishName);
}

QString flagCountryCode(AppLocaleOption option) {
    return QString::fromLatin1(dataOf(option).country);
}

// Decided by code, not by a table column: a further right-to-left language has to be added here as
// well.
bool isRtl(AppLocaleOption option) {
    const QString code = languageCode(option);
    return code == QLatin1String("fa") || code == QLatin1String("ar");
}

AppLocaleOption fromCode(const std::optional<QString>& code) {
    if (!code) {
        return AppLocaleOption::english;
    }
    // Both an unknown language and an empty code end in English, the same as no code at all.
    return optionForLanguage(languagePart(*code)).value_or(AppLocaleOption::english);
}

AppLocaleOption fromSystemLocales(const QStringList& languages) {
    // The user's order decides, not the table's: for "pt-BR", "de-AT" the first matches nothing
    // and the second gives German.
    for (const QString& name : languages) {
        if (const auto option = optionForLanguage(languagePart(name))) {
            return *option;
        }
    }
    return AppLocaleOption::english;
}

bool isSupported(const QLocale& locale) {
    // The territory is ignored, so a "de_AT" locale counts as supported although the table lists
    // "de" with "DE".
    return optionForLanguage(languagePart(locale.name())).has_value();
}

QList<QLocale> supportedLocales() {
    // Built on the first call and shared by later ones.
    static const QList<QLocale> locales = [] {
        QList<QLocale> list;
        for (AppLocaleOption option : all()) {
            list.append(locale(option));
        }
        return list;
    }();
    return locales;
}

}  // namespace app_locale
