#include "shared/utils/validators.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Patterns are matched against the whole text (a trailing line break does not pass). Digits and
// word characters are spelled out as ASCII classes because Qt matches \d and \w against all of
// Unicode.
QRegularExpression wholeText(const char* pattern, bool ignoreCase) {
    return QRegularExpression(
        QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)),
        ignoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
}

bool isBlank(const std::optional<QString>& value) {
    return !value || value->isEmpty();
}

// Every acceptable text is ASCII. Checking that first keeps case-insensitive matching to ASCII
// letters: Unicode case folding would otherwise let the Kelvin sign pass for a "K".
bool matches(const QRegularExpression& pattern, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return false;
        }
    }
    return pattern.match(text).hasMatch();
}

std::optional<QString> check(const std::optional<QString>& value, const QRegularExpression& pattern,
                             const char* message) {
    if (isBlank(value) || matches(pattern, *value)) {
        return std::nullopt;
    }
    return QString::fromUtf8(message);
}

}  // namespace

std::optional<QString> Validators::validateSleepInterval(const std::optional<QString>& value) {
    static const QRegularExpression pattern = wholeText(R"([0-9]+(\.[0-9]+)?(-[0-9]+(\.[0-9]+)?)?)", false);
    return check(value, pattern, "Format: number or range (e.g., 5 or 3-10)");
}

std::optional<QString> Validators::validateLanguageCodes(const std::optional<QString>& value) {
    static const QRegularExpression part = wholeText(R"(-?(all|[a-z0-9_@.*-]+))", true);
    if (isBlank(value)) {
        return std::nullopt;
    }
    for (const QString& raw : value->split(QLatin1Char(','))) {
        const QString code = raw.trimmed();
        if (code.isEmpty() || !matches(part, code)) {
            return QStringLiteral("Use yt-dlp language expressions, e.g. en.*,fa,-live_chat");
        }
    }
    return std::nullopt;
}

std::optional<QString> Validators::validateProxy(const std::optional<QString>& value) {
    static const QRegularExpression pattern =
        wholeText(R"((https?|socks[45]?)://([A-Za-z0-9_\-]+\.)*[A-Za-z0-9_\-]+(:[0-9]{1,5})?)", true);
    return check(value, pattern, "Format: protocol://host:port (e.g., socks5://127.0.0.1:1080)");
}

std::optional<QString> Validators::validateBufferSize(const std::optional<QString>& value) {
    static const QRegularExpression pattern = wholeText(R"([0-9]+[KMG]?)", true);
    return check(value, pattern, "Format: number with K/M/G suffix (e.g., 1024, 16K)");
}

std::optional<QString> Validators::validateRateLimit(const std::optional<QString>& value) {
    static const QRegularExpression pattern = wholeText(R"([0-9]+(\.[0-9]+)?[KMG]?)", true);
    return check(value, pattern, "Format: number with K/M/G suffix (e.g., 1M, 500K)");
}
