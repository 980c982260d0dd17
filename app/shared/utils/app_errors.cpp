/*
 * Builds the what() text of each kind of failure; an empty link, path or detail adds nothing to
 * it.
 */
#include "shared/utils/app_errors.h"

AppError::AppError(const QString& message) : AppError(message, message) {}

AppError::AppError(const QString& text, const QString& message)
    : std::runtime_error(text.toStdString()), _message(message) {}

RefusedInputError::RefusedInputError(const QString& message, const QString& detail)
    : FormatError(detail.isEmpty() ? message : message + QStringLiteral(" (") + detail + QLatin1Char(')'), message) {}

HttpError::HttpError(const QString& message, const QString& url)
    : AppError(url.isEmpty() ? message : message + QStringLiteral(", uri = ") + url), _url(url) {}

FileSystemError::FileSystemError(const QString& message, const QString& path)
    : AppError(path.isEmpty() ? message : message + QStringLiteral(", path = '") + path + QLatin1Char('\'')),
      _path(path) {}

// simplified() turns line breaks and runs of spaces into single spaces, in message() as well;
// reason() keeps the original text.
ProcessError::ProcessError(const QString& message, const QString& program, const QStringList& arguments)
    : AppError(QStringLiteral("%1 %2: %3").arg(program, arguments.join(QLatin1Char(' ')), message).simplified()),
      _program(program),
      _reason(message) {}
