#pragma once

#include <QString>

#include <stdexcept>

namespace corvane {

// A failure on the method channel: the plug-in answered a call with an error, or no plug-in
// serves the channel ("unimplemented").
class ChannelError : public std::runtime_error {
public:
    ChannelError(QString code, QString message);
    const QString& code() const { return _code; }
    const QString& message() const { return _message; }

private:
    QString _code;
    QString _message;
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
