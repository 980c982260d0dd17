#pragma once

#include <QString>
#include <QStringList>

// Keeps credentials out of the log.
namespace LogSanitizer {

// The text with credentials masked: user information in links, credential headers and the
// values of cookie options. Applying it to its own output changes nothing.
QString text(const QString& input);

// A command's arguments as one loggable line, the values of secret options hidden.
QString commandArgs(const QStringList& arguments);

}  // namespace LogSanitizer
