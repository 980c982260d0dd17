/*
 * Follows a running yt-dlp process until it ends, turning its two output streams into lines.
 * Standard output yields progress, passed on through the update callback, and the path of the
 * resulting file; error output is logged and kept in a tail. Both are read as they arrive and once
 * more after the end.
 */
#include "services/downloader/download_process_follower.h"

#include "platform/tool_process.h"
#include "shared/log/app_logger.h"

#include <QDir>

DownloadProcessFollower::DownloadProcessFollower(DownloadItem current, DownloadRunner::UpdateCallback onUpdate,
                                                 std::optional<QString> hiddenPath)
    : _current(std::move(current)), _onUpdate(std::move(onUpdate)), _hiddenPath(std::move(hiddenPath)) {}

QCoro::Task<> DownloadProcessFollower::follow(QProcess& process) {
    const auto readOutput = [this, &process] {
        for (const QString& line : _output.take(process.readAllStandardOutput())) {
            readOutputLine(line);
        }
    };
    const auto readErrors = [this, &process] {
        for (const QString& line : _errors.take(process.readAllStandardError())) {
            readErrorLine(line);
        }
    };
    const QMetaObject::Connection outputs =
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, readOutput);
    const QMetaObject::Connection errors =
        QObject::connect(&process, &QProcess::readyReadStandardError, &process, readErrors);
    // Output that arrived before the connections were made has already sent its signal, so it is
    // fetched by hand.
    readOutput();
    readErrors();
    co_await ToolProcess::waitForEnd(process, std::nullopt);
    // The handlers are cut off first; the reads below then collect what came in last, and finish()
    // hands over what the line splitters still hold.
    QObject::disconnect(outputs);
    QObject::disconnect(errors);
    readOutput();
    readErrors();
    for (const QString& line : _output.finish()) {
        readOutputLine(line);
    }
    for (const QString& line : _errors.finish()) {
        readErrorLine(line);
    }
}

void DownloadProcessFollower::readOutputLine(const QString& line) {
    AppLogger::toolOutput(QStringLiteral("yt-dlp"), redacted(line), LogLevel::trace);
    if (const std::optional<double> progress = YtDlpOutputParser::progress(line)) {
        DownloadItem::Changes changes;
        changes.progress = *progress;
        _current = _current.copyWith(changes);
        _onUpdate(_current);
    }
    // A later path replaces an earlier one, and on a line that fits both forms the final path wins
    // over the destination.
    if (const std::optional<QString> path = YtDlpOutputParser::finalPath(line)) {
        _capturedPath = *path;
        AppLogger::debug(QStringLiteral("Final file path: ") + *path);
    } else if (const std::optional<QString> destination = YtDlpOutputParser::destination(line)) {
        _capturedPath = *destination;
        AppLogger::debug(QStringLiteral("Download destination: ") + *destination);
    }
}

void DownloadProcessFollower::readErrorLine(const QString& line) {
    // Redacted once for both uses, so the tail holds the same cleaned line as the log.
    const QString clean = redacted(line);
    AppLogger::toolOutput(QStringLiteral("yt-dlp stderr"), clean, LogLevel::warning);
    _tail.append(clean);
}

QString DownloadProcessFollower::redacted(QString line) const {
    // Replacing an empty string would insert the marker between all characters, hence the second
    // check.
    if (_hiddenPath && !_hiddenPath->isEmpty()) {
        line.replace(*_hiddenPath, QStringLiteral("<redacted>"));
        // Tools on Windows may print the path with backslashes; elsewhere this repeats the line
        // above and finds nothing.
        line.replace(QDir::toNativeSeparators(*_hiddenPath), QStringLiteral("<redacted>"));
    }
    return line;
}
