/*
 * Turns a language tag into a flag by finding a two-letter region and shifting its letters into
 * regional indicator symbols. The region comes from the tag itself or, failing that, from the
 * table in usualRegion.
 */
#include "shared/models/language_flag.h"

#include <QHash>
#include <QStringList>

namespace {

// The flag arithmetic in languageFlag holds only for A to Z, so letters of other scripts and
// digits are refused here.
bool isTwoAsciiLetters(const QString& text) {
    if (text.size() != 2) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))) {
            return false;
        }
    }
    return true;
}

// Keys are in small letters, so the caller lowers the language first. An unlisted language gives
// an empty text. New values must be two capital letters, because languageFlag reads exactly two.
QString usualRegion(const QString& language) {
    static const QHash<QString, QString> regions{
        {QStringLiteral("fa"), QStringLiteral("IR")}, {QStringLiteral("en"), QStringLiteral("US")},
        {QStringLiteral("ar"), QStringLiteral("SA")}, {QStringLiteral("de"), QStringLiteral("DE")},
        {QStringLiteral("fr"), QStringLiteral("FR")}, {QStringLiteral("es"), QStringLiteral("ES")},
        {QStringLiteral("pt"), QStringLiteral("BR")}, {QStringLiteral("ru"), QStringLiteral("RU")},
        {QStringLiteral("ja"), QStringLiteral("JP")}, {QStringLiteral("ko"), QStringLiteral("KR")},
        {QStringLiteral("zh"), QStringLiteral("CN")}, {QStringLiteral("tr"), QStringLiteral("TR")},
        {QStringLiteral("hi"), QStringLiteral("IN")}, {QStringLiteral("ur"), QStringLiteral("PK")},
        {QStringLiteral("it"), QStringLiteral("IT")}, {QStringLiteral("nl"), QStringLiteral("NL")},
        {QStringLiteral("pl"), QStringLiteral("PL")}, {QStringLiteral("uk"), QStringLiteral("UA")},
        {QStringLiteral("id"), QStringLiteral("ID")}, {QStringLiteral("vi"), QStringLiteral("VN")},
        {QStringLiteral("th"), QStringLiteral("TH")}, {QStringLiteral("he"), QStringLiteral("IL")},
    };
    return regions.value(language);
}

}  // namespace

QString languageFlag(const QString& languageTag) {
    // Works on a copy because replace changes the string in place; "pt_BR" and "pt-BR" then split
    // alike.
    const QStringList subtags =
        QString(languageTag).replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    QString region;
    // Starts after the language, or "de" would be read as a region. In "zh-Hant-TW" the
    // four-letter script is passed over and TW is taken.
    for (qsizetype i = 1; i < subtags.size(); ++i) {
        if (isTwoAsciiLetters(subtags[i])) {
            region = subtags[i].toUpper();
            break;
        }
    }
    // "en-419" lands here, its region being digits, and gets US. split yields at least one part
    // even for an empty tag, so first() has an element.
    if (region.isEmpty()) {
        region = usualRegion(subtags.first().toLower());
    }
    if (region.isEmpty()) {
        return QStringLiteral("\U0001F310");
    }
    // Regional indicator symbols: U+1F1E6 for A through U+1F1FF for Z.
    const char32_t flag[2] = {static_cast<char32_t>(region[0].unicode() + 127397),
                              static_cast<char32_t>(region[1].unicode() + 127397)};
    // The length is given because the array has no terminator. For US, 85 and 83 become U+1F1FA
    // and U+1F1F8.
    return QString::fromUcs4(flag, 2);
}
