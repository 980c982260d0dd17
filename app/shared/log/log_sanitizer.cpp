#include "shared/log/log_sanitizer.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace LogSanitizer {

namespace {

constexpr auto kRedacted = "<redacted>";

// User information in a link of any scheme (http, socks, ftp...), up to the last "@" of the
// authority: a user name alone is masked as well, since a token carried as the user name is as
// secret as a password.
const QRegularExpression& linkCredentials() {
    static const QRegularExpression pattern(QStringLiteral(R"(\b([a-z][a-z0-9+.\-]*)://[^\s/?#]+@)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// "user:password@host" without a scheme, as a proxy address may be written. It starts a word
// (after a space, a quote, "=", a bracket or a separator), so a colon in running text ("Error:
// user@host") is no match.
const QRegularExpression& barePasswordCredentials() {
    static const QRegularExpression pattern(QStringLiteral(R"((^|[\s"'=(\[<,;])[^\s/@:"'<>=,;()\[\]]+:[^\s/"'<>]+@)"));
    return pattern;
}

const QRegularExpression& credentialHeaders() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b(authorization|cookie|set-cookie|x-[\w-]*(?:token|key|secret))\s*:\s*[^\r\n]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The options whose value is secret, written out in running text ("--password X",
// "--password=X", a quoted value).
const QRegularExpression& secretOptionValues() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((--(?:cookies(?:-from-browser)?|password|video-password|ap-password|username|)"
                       R"(ap-username|twofactor|client-certificate-key|client-certificate-password))"
                       R"((?:\s+|=))("[^"]+"|'[^']+'|\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& credentialHeaderArgument() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((authorization|cookie|x-[\w-]*(?:token|key|secret))\s*:)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString maskCredentials(QString text) {
    text.replace(linkCredentials(), QStringLiteral("\\1://***@"));
    text.replace(barePasswordCredentials(), QStringLiteral("\\1***@"));
    return text;
}

const QSet<QString>& secretOptions() {
    static const QSet<QString> options{
        QStringLiteral("--cookies"),
        QStringLiteral("--cookies-from-browser"),
        QStringLiteral("--username"),
        QStringLiteral("-u"),
        QStringLiteral("--password"),
        QStringLiteral("-p"),
        QStringLiteral("--video-password"),
        QStringLiteral("--ap-username"),
        QStringLiteral("--ap-password"),
        QStringLiteral("--twofactor"),
        QStringLiteral("-2"),
        QStringLiteral("--client-certificate-key"),
        QStringLiteral("--client-certificate-password"),
    };
    return options;
}

// "--password=X" and the like: the option of an argument that carries its secret value after "=".
std::optional<QString> secretOptionWithValue(const QString& argument) {
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    if (equals <= 0 || !argument.startsWith(QStringLiteral("--"))) {
        return std::nullopt;
    }
    const QString option = argument.left(equals);
    return secretOptions().contains(option) ? std::optional<QString>(option) : std::nullopt;
}

}  // namespace

QString text(const QString& input) {
    QString result = maskCredentials(input);
    result.replace(credentialHeaders(), QStringLiteral("\\1: ") + QLatin1String(kRedacted));
    result.replace(secretOptionValues(), QStringLiteral("\\1") + QLatin1String(kRedacted));
    return result;
}

QString commandArgs(const QStringList& arguments) {
    static const QString proxyPrefix = QStringLiteral("--proxy=");
    static const QString headerOption = QStringLiteral("--add-header");
    static const QString headerPrefix = headerOption + QLatin1Char('=');
    QStringList output;
    output.reserve(arguments.size());
    bool hideNext = false;
    bool proxyNext = false;
    bool headerNext = false;
    for (const QString& argument : arguments) {
        if (hideNext) {
            output << QLatin1String(kRedacted);
            hideNext = false;
        } else if (proxyNext) {
            output << maskCredentials(argument);
            proxyNext = false;
        } else if (headerNext) {
            output << (argument.contains(credentialHeaderArgument()) ? QLatin1String(kRedacted) : argument);
            headerNext = false;
        } else if (secretOptions().contains(argument)) {
            output << argument;
            hideNext = true;
        } else if (const auto option = secretOptionWithValue(argument)) {
            output << *option + QLatin1Char('=') + QLatin1String(kRedacted);
        } else if (argument == QStringLiteral("--proxy")) {
            output << argument;
            proxyNext = true;
        } else if (argument.startsWith(proxyPrefix)) {
            output << proxyPrefix + maskCredentials(argument.mid(proxyPrefix.size()));
        } else if (argument == headerOption) {
            output << argument;
            headerNext = true;
        } else if (argument.startsWith(headerPrefix) && argument.contains(credentialHeaderArgument())) {
            output << headerPrefix + QLatin1String(kRedacted);
        } else {
            output << argument;
        }
    }
    return output.join(QLatin1Char(' '));
}

}  // namespace LogSanitizer
