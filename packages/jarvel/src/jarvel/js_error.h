#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace jarvel {

// A script error on the host side (also thrown as a C++ exception): the engine's text of the
// error ("TypeError: message") and the script stack, when there is one.
class JSError : public std::exception {
public:
    explicit JSError(QString message, QString stack = {});

    const QString& message() const { return message_; }
    const QString& stack() const { return stack_; }

    // The message, then a line break and the stack when there is one.
    QString toString() const;
    const char* what() const noexcept override { return text_.constData(); }

private:
    QString message_;
    QString stack_;
    QByteArray text_;
};

// The host's failures come in two kinds: errors of the program (these, and the standard
// logic_error and range_error families) and recoverable failures (everything else).
class JsTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class JsRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class JsStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A failure the host can recover from, such as a value the engine cannot turn into text.
class JsRecoverableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool isProgramError(const std::exception& failure);

}  // namespace jarvel
