#pragma once

#include <QString>

#include <stdexcept>

// The failures the download engine raises itself. Their text (what()) is what the error mapper,
// the log and the screens read, so it is fixed here once:
// - PlainException: a generic failure; its text is "Exception: " followed by the message.
// - YtDlpDownloadFailure: yt-dlp failed a download run; its text is the failure text alone
//   (usually the last standard-error lines), so every phrase yt-dlp printed reaches the mapper.
class PlainException : public std::runtime_error {
public:
    explicit PlainException(const QString& message)
        : std::runtime_error(("Exception: " + message).toStdString()), _message(message) {}

    const QString& message() const { return _message; }

private:
    QString _message;
};

class YtDlpDownloadFailure : public std::runtime_error {
public:
    explicit YtDlpDownloadFailure(const QString& message) : std::runtime_error(message.toStdString()), _message(message) {}

    const QString& message() const { return _message; }

private:
    QString _message;
};
