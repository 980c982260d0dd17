/*
 * Masks credentials in two kinds of log input. Free text passes through three regular-expression
 * replacements in turn, while an argument list is walked once, with a flag carrying the decision
 * from an option to the value behind it. The patterns and the option set are function-local
 * statics, built on first use and shared by later calls.
 */
#include "services/logger/log_sanitizer.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace LogSanitizer {

namespace {

constexpr auto kRedacted = "<redacted>";

// User information in a link: a user name alone is masked as well, since a token carried as
// the user name is as secret as a password.
const QRegularExpression& linkCredentials() {
    static const QRegularExpression pattern(QStringLiteral(R"(\b(https?|socks5h?|socks4a?)://[^\s/@]+@)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& credentialHeaders() {
    // The value runs to the end of the line because it may hold spaces, as in "Bearer abc";
    // stopping at CR or LF keeps the lines after it.
    static const QRegularExpression pattern(QStringLiteral(R"(\b(authorization|cookie|set-cookie)\s*:\s*[^\r\n]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& cookieOptions() {
    // The quoted form is tried first: with \S+ alone, "my file.txt" in quotes would be masked only
    // up to its space. Group 1 keeps the option and its spacing.
    static const QRegularExpression pattern(QStringLiteral(R"((--cookies(?:-from-browser)?\s+)("[^"]+"|\S+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& credentialHeaderArgument() {
    static const QRegularExpression pattern(QStringLiteral(R"((authorization|cookie)\s*:)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString maskProxy(const QString& value) {
    QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.userInfo().isEmpty()) {
        return value;
    }
    url.setUserInfo(QStringLiteral("***"));
    return url.toString();
}

const QSet<QString>& secretOptions() {
    static const QSet<QString> options{
        QStringLiteral("--cookies"),        QStringLiteral("--cookies-from-browser"),
        QStringLiteral("--username"),       QStringLiteral("--password"),
        QStringLiteral("--video-password"), QStringLiteral("--client-certificate-key"),
        QStringLiteral("--client-certificate-password"),
    };
    return options;
}

}  // namespace

QString text(const QString& input) {
    QString result = input;
    // Each mask fits the pattern that produced it ("***" has no slash or @, "<redacted>" no
    // space), so a second pass replaces it with itself.
    result.replace(linkCredentials(), QStringLiteral("\\1://***@"));
    result.replace(credentialHeaders(), QStringLiteral("\\1: ") + QLatin1String(kRedacted));
    result.replace(cookieOptions(), QStringLiteral("\\1") + QLatin1String(kRedacted));
    return result;
}

QString commandArgs(const QStringList& arguments) {
    static const QString proxyPrefix = QStringLiteral("--proxy=");
    static const QString headerPrefix = QStringLiteral("--add-header=");
    QStringList output;
    output.reserve(arguments.size());
    // At most one of the two flags is set at a time, and each covers exactly one argument. They
    // are tested before the option names so that a value which looks like an option is still
    // treated as a value: "--password --proxy" logs "--password <redacted>" and does not expect a
    // proxy next.
    bool hideNext = false;
    bool proxyNext = false;
    for (const QString& argument : arguments) {
        if (hideNext) {
            output << QLatin1String(kRedacted);
            hideNext = false;
        } else if (proxyNext) {
            output << maskProxy(argument);
            proxyNext = false;
        } else if (secretOptions().contains(argument)) {
            output << argument;
            hideNext = true;
        } else if (argument == QStringLiteral("--proxy")) {
            output << argument;
            proxyNext = true;
        } else if (argument.startsWith(proxyPrefix)) {
            output << proxyPrefix + maskProxy(argument.mid(proxyPrefix.size()));
        } else if (argument.startsWith(headerPrefix) && argument.contains(credentialHeaderArgument())) {
            output << headerPrefix + QLatin1String(kRedacted);
        } else {
            output << argument;
        }
    }
    return output.join(QLatin1Char(' '));
}

}  // namespace LogSanitizer
