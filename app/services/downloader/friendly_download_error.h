#pragma once

#include <QString>

// One user-facing failure text: a title, a detail and a hint. Only the error mapper creates
// these: its fixed rows, and a refused yt-dlp option with yt-dlp's own reason.
class FriendlyDownloadError {
public:
    FriendlyDownloadError(QString title, QString detail, QString hint)
        : _title(std::move(title)), _detail(std::move(detail)), _hint(std::move(hint)) {}

    const QString& title() const { return _title; }
    const QString& detail() const { return _detail; }
    const QString& hint() const { return _hint; }
    QString displayText() const { return _title + QStringLiteral(": ") + _detail + QLatin1Char(' ') + _hint; }

    bool operator==(const FriendlyDownloadError&) const = default;

private:
    QString _title;
    QString _detail;
    QString _hint;
};
