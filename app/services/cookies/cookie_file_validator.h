#pragma once

#include <QString>

#include <optional>

// The cookie domains that sign a user in to YouTube.
struct CookieDomains {
    QString youtube = QStringLiteral("youtube.com");
    QString google = QStringLiteral("google.com");
};

// Checks that a chosen file is an exported Netscape cookie file with YouTube or Google cookies.
class CookieFileValidator {
public:
    CookieFileValidator() = default;
    explicit CookieFileValidator(CookieDomains domains);

    // The first problem found, as the message shown to the user; none when the text is fine.
    std::optional<QString> validate(const QString& text) const;

private:
    bool isSignInDomain(QString field) const;

    CookieDomains _domains;
};
