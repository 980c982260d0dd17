#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// The kinds of failure the application raises, all rooted here. Callers that turn failures into
// user texts tell them apart by type; every kind renders as its bare message (plus the path or
// link it concerns, where it carries one, or a prefix of its kind).
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message);
    // The message without the prefix its kind may put in front of it in what().
    QString message() const { return _message; }

protected:
    AppError(const QString& text, const QString& message);

private:
    QString _message;
};

// The operation cannot go on in the current state (missing asset, mismatching tools, ...).
class StateError : public AppError {
public:
    using AppError::AppError;
};

// Data read from a file or a peer is not in the expected form or fails its check.
class FormatError : public AppError {
public:
    using AppError::AppError;
};

// Input from a file or a peer that was refused as a whole before it was used. Its message is
// one sentence the user can read; the detail behind it (a parser's own words) follows in what(),
// for the log.
class RefusedInputError : public FormatError {
public:
    explicit RefusedInputError(const QString& message, const QString& detail = {});
};

// Input from a file or a peer goes past a bound the program sets (its size, its number of
// entries) and was refused before it was used.
class InputLimitError : public RefusedInputError {
public:
    using RefusedInputError::RefusedInputError;
};

// The work was stopped on request before it ended.
class CancelledError : public AppError {
public:
    using AppError::AppError;
};

// The HTTP peer answered, but not as required (status, headers, length).
class HttpError : public AppError {
public:
    explicit HttpError(const QString& message, const QString& url = {});
    QString url() const { return _url; }

private:
    QString _url;
};

// No connection could be made or it broke off (refused, unknown host, reset).
class ConnectionError : public AppError {
public:
    using AppError::AppError;
};

// A wait for a peer or a child process passed its limit.
class TimeoutError : public AppError {
public:
    using AppError::AppError;
};

// A file or folder could not be read, written, moved or found.
class FileSystemError : public AppError {
public:
    explicit FileSystemError(const QString& message, const QString& path = {});
    QString path() const { return _path; }

private:
    QString _path;
};

// A child process could not be started or ended with a failure.
class ProcessError : public AppError {
public:
    ProcessError(const QString& message, const QString& program, const QStringList& arguments = {});
    QString program() const { return _program; }
    // Why it failed, without the command line.
    QString reason() const { return _reason; }

private:
    QString _program;
    QString _reason;
};

// An argument that breaks a rule; names the argument and the value it had.
class InvalidArgumentError : public AppError {
public:
    InvalidArgumentError(const QString& name, const QString& rule, const QString& value)
        : AppError(QStringLiteral("Invalid argument (%1): %2: %3").arg(name, rule, value)), _name(name), _rule(rule) {}

    QString name() const { return _name; }
    // The rule broken, without the argument's name and value.
    QString rule() const { return _rule; }

private:
    QString _name;
    QString _rule;
};
