#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// The kinds of failure the application reports to its screens; their text is what is shown.

// An operation that the present state does not allow.
class StateError : public std::runtime_error {
public:
    explicit StateError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// An argument that breaks a rule; names the argument and the value it had.
class InvalidArgumentError : public std::invalid_argument {
public:
    InvalidArgumentError(const QString& name, const QString& message, const QString& value)
        : std::invalid_argument(
              (QStringLiteral("Invalid argument (%1): %2: %3").arg(name, message, value)).toStdString()),
          _name(name),
          _message(message) {}

    const QString& name() const { return _name; }
    const QString& message() const { return _message; }

private:
    QString _name;
    QString _message;
};

// A document that is not in the expected form.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A file or folder that could not be changed; names the path.
class FileSystemError : public std::runtime_error {
public:
    FileSystemError(const QString& message, const QString& path)
        : std::runtime_error((message + QStringLiteral(", path = '") + path + QLatin1Char('\'')).toStdString()),
          _message(message),
          _path(path) {}

    const QString& message() const { return _message; }
    const QString& path() const { return _path; }

private:
    QString _message;
    QString _path;
};
