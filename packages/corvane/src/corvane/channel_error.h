#pragma once

#include <QString>

#include <stdexcept>

namespace corvane {

// A failure on the method channel: the plug-in answered a call with an error, or no plug-in
// serves the channel ("unimplemented").
class ChannelError : public std::runtime_error {
public:
    // `message` and `details` are empty when the plug-in gave none.
    ChannelError(QString code, QString message, QString details = {});
    const QString& code() const { return _code; }
    const QString& message() const { return _message; }
    const QString& details() const { return _details; }

private:
    QString _code;
    QString _message;
    QString _details;
};

// An argument given to the package is not acceptable; `name` is the argument's name.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(QString name, QString message, QString value = {});
    const QString& name() const { return _name; }
    const QString& message() const { return _message; }
    const QString& value() const { return _value; }

private:
    QString _name;
    QString _message;
    QString _value;
};

// A payload sent back by the plug-in does not have the shape of a notification message.
class PayloadError : public std::runtime_error {
public:
    explicit PayloadError(const QString& message);
};

}  // namespace corvane
