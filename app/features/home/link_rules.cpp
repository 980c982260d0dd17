#include "features/home/link_rules.h"

#include <QRegularExpression>
#include <QUrl>

namespace LinkRules {

QString normalizeUrl(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral(R"(\s+)"));
    return text.trimmed().remove(whitespace);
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
