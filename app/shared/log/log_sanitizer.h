#pragma once

#include <QString>
#include <QStringList>

// Keeps credentials out of the log and out of the error texts shown to the user.
namespace LogSanitizer {

// The text with credentials masked: user information in links of any scheme and in
// "user:password@host" addresses, credential and token headers (Authorization, Cookie,
// Set-Cookie, X-...-Token, X-...-Key, X-...-Secret) and the values of the cookie, password, user-name and
// certificate options. Applying it to its own output changes nothing.
QString text(const QString& input);

// A command's arguments as one loggable line, the values of secret options hidden (also when
// written as "--option=value"), proxy credentials masked and credential headers given to
// "--add-header" hidden.
QString commandArgs(const QStringList& arguments);

}  // namespace LogSanitizer
