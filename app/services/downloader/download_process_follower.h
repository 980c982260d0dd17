#pragma once

#include "services/downloader/download_runner.h"
#include "services/downloader/yt_dlp_output_parser.h"
#include "shared/models/download_item.h"

#include <QProcess>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// Follows the output of one yt-dlp download process as it arrives: every progress line becomes
// the current item's progress and reaches the run's callback at once; the final path is taken
// from the "KOVRA_FILE:" line, or else from the last destination line; the last standard-error
// lines are kept for the failure text. Every line is logged, with the temporary cookie file's
// path hidden.
class DownloadProcessFollower {
public:
    DownloadProcessFollower(DownloadItem current, DownloadRunner::UpdateCallback onUpdate,
                            std::optional<QString> hiddenPath);

    // Reads the started `process` until it has ended, its last unterminated lines included.
    QCoro::Task<> follow(QProcess& process);

    void readOutputLine(const QString& line);
    void readErrorLine(const QString& line);

    // The last state of the item reported for this run.
    const DownloadItem& current() const { return _current; }
    void setCurrent(const DownloadItem& item) { _current = item; }
    const std::optional<QString>& capturedPath() const { return _capturedPath; }
    const StandardErrorTail& errorTail() const { return _tail; }
    // `line` with the hidden path replaced by "<redacted>".
    QString redacted(QString line) const;

private:
    DownloadItem _current;
    DownloadRunner::UpdateCallback _onUpdate;
    std::optional<QString> _hiddenPath;
    std::optional<QString> _capturedPath;
    StandardErrorTail _tail;
    OutputLineBuffer _output;
    OutputLineBuffer _errors;
};
