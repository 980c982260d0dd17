#include "features/home/link_rules.h"

#include <QRegularExpression>
#include <QUrl>

namespace LinkRules {

namespace {

// The marks that reorder text for display (Unicode's Bidi_Control set): inside a link they
// only make it read differently from where it leads.
bool isDirectionMark(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString withoutControlCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) != QChar::Other_Control && !isDirectionMark(c)) {
            kept += QString::fromUcs4(&c, 1);
        }
    }
    return kept;
}

QString normalizeUrl(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral(R"(\s+)"));
    return withoutControlCharacters(text).trimmed().remove(whitespace);
}

bool isValidLink(const QString& normalizedText) {
    const QUrl url(normalizedText, QUrl::TolerantMode);
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace LinkRules
