/*
 * Builds the text that what() returns for the package's three exceptions, as UTF-8, while the
 * channel and argument errors also keep their separate parts for the accessors.
 */
#include "corvane/channel_error.h"

namespace corvane {

// The base is initialised before the members, so code and message are read here before they are
// moved from.
ChannelError::ChannelError(QString code, QString message, QString details)
    : std::runtime_error((code + QStringLiteral(": ") + message).toStdString()),
      _code(std::move(code)),
      _message(std::move(message)),
      _details(std::move(details)) {}

// For name "tag" and message "is empty" the text is "Invalid argument: tag: is empty"; a value "x"
// makes it "Invalid argument (x): tag: is empty".
ArgumentError::ArgumentError(QString name, QString message, QString value)
    : std::invalid_argument((QStringLiteral("Invalid argument") +
                             (value.isEmpty() ? QString() : QStringLiteral(" (") + value + QStringLiteral(")")) +
                             QStringLiteral(": ") + name + QStringLiteral(": ") + message)
                                .toStdString()),
      _name(std::move(name)),
      _message(std::move(message)),
      _value(std::move(value)) {}

PayloadError::PayloadError(const QString& message) : std::runtime_error(message.toStdString()) {}

}  // namespace corvane
