/*
 * Decides whether a text is a Netscape cookie export with at least one row for the two configured
 * domains, and returns the message of the first check that fails. validate strips leading blanks,
 * compares the header line, then walks the lines and hands the first field of each complete row to
 * isSignInDomain. Two flags gathered in that walk tell a file without rows from one whose rows
 * belong to other sites.
 */
#include "services/cookies/cookie_file_validator.h"

#include <QStringList>

namespace {

constexpr QChar byteOrderMark(0xFEFF);

QString withoutLeadingSpace(const QString& text) {
    qsizetype start = 0;
    // QChar::isSpace does not count a byte order mark, and one left in place would make the header
    // comparison fail.
    while (start < text.size() && (text.at(start).isSpace() || text.at(start) == byteOrderMark)) {
        ++start;
    }
    return text.mid(start);
}

}  // namespace

CookieFileValidator::CookieFileValidator(CookieDomains domains) : _domains(std::move(domains)) {}

bool CookieFileValidator::isSignInDomain(QString field) const {
    field = field.toLower();
    // Browsers mark HttpOnly cookies by prefixing the domain field.
    if (field.startsWith(QStringLiteral("#httponly_"))) {
        field = field.mid(10);
    }
    if (field.startsWith(QLatin1Char('.'))) {
        field = field.mid(1);
    }
    for (const QString& domain : {_domains.youtube.toLower(), _domains.google.toLower()}) {
        // The added dot demands a whole label: accounts.google.com matches google.com,
        // notgoogle.com does not.
        if (field == domain || field.endsWith(QLatin1Char('.') + domain)) {
            return true;
        }
    }
    return false;
}

std::optional<QString> CookieFileValidator::validate(const QString& text) const {
    const QString normalized = withoutLeadingSpace(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (normalized.isEmpty()) {
        return QStringLiteral("The selected file is empty.");
    }
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    const QString header = lines.first().trimmed();
    if (header != QStringLiteral("# Netscape HTTP Cookie File") && header != QStringLiteral("# HTTP Cookie File")) {
        return QStringLiteral("The first line must identify a Netscape HTTP Cookie File.");
    }
    bool anyRow = false;
    bool anySignInRow = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() ||
            (trimmed.startsWith(QLatin1Char('#')) && !trimmed.startsWith(QStringLiteral("#HttpOnly_")))) {
            continue;
        }
        // The untrimmed line is split, so an empty last field after the sixth tab still counts as
        // the seventh.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 7) {
            continue;
        }
        anyRow = true;
        anySignInRow = anySignInRow || isSignInDomain(fields.first());
    }
    if (!anyRow) {
        return QStringLiteral("No valid tab-separated cookie rows were found.");
    }
    if (!anySignInRow) {
        return QStringLiteral("This file does not contain YouTube or Google cookies.");
    }
    return std::nullopt;
}
