/*
 * Runs one link's inspection: gets yt-dlp and FFmpeg ready, reads the link's information, then its
 * formats, while a dialog shows the progress. Each run has a shared Run object, which is both its
 * cancel flag and its claim on the dialog: _shownRun names the run that may change the status or
 * close it. cancel sets the flag, closes the dialog and tells the probe to stop; the coroutine
 * notices the flag after its next checked wait and gives nothing.
 */
#include "features/home/link_inspection.h"

#include "services/downloader/engine_exceptions.h"
#include "shared/log/app_logger.h"

#include <QPointer>

#include <cmath>

namespace {

QString percentText(const char* prefix, double percent) {
    // Rounded to a whole number, so 41.6 shows as "42%". The prefix is read as UTF-8 because it
    // holds a bullet.
    return QString::fromUtf8(prefix) + QString::number(static_cast<qint64>(std::round(percent))) + QLatin1Char('%');
}

}  // namespace

LinkInspection::LinkInspection(MediaProbing* probe, QObject* parent) : QObject(parent), _probe(probe) {}

void LinkInspection::setStatus(const std::shared_ptr<Run>& run, const QString& text) {
    // Texts from a run that was cancelled or replaced are dropped here, so a late progress
    // callback can't overwrite the newer run's status.
    if (run == _shownRun && text != _status) {
        _status = text;
        emit changed();
    }
}

void LinkInspection::closeDialog(const std::shared_ptr<Run>& run) {
    // The test for null matters: with no dialog open _shownRun is null as well, and the two would
    // compare equal.
    if (run && run == _shownRun) {
        // cancel passes _shownRun itself by reference, so this reset empties run too; it must not
        // be used after this line.
        _shownRun.reset();
        _dialogShown = false;
        emit changed();
    }
}

void LinkInspection::cancel() {
    if (_shownRun) {
        // The flag is set first, because closeDialog drops _shownRun and the run could no longer
        // be reached through it.
        _shownRun->cancelled = true;
        closeDialog(_shownRun);
        // A probe left running would hold its tool until the tool ends by itself, if it ever does.
        if (_probe) {
            _probe->cancelProbes();
        }
    }
}

QCoro::Task<std::optional<LinkProbeResult>> LinkInspection::run(QString link, bool preferYoutubeJs,
                                                                YtDlpSettings settings) {
    QPointer<LinkInspection> self(this);
    const auto run = std::make_shared<Run>();
    // Taking over _shownRun detaches an earlier run from the dialog without cancelling it: it
    // still gives its result to its own caller.
    _shownRun = run;
    _dialogShown = true;
    // Set directly, not through setStatus, so that one signal announces the dialog and its first
    // text together.
    _status = QStringLiteral("Checking the built-in tools…");
    emit changed();

    // Copied because the members can't be read once this object is gone, while the run is meant to
    // go on.
    MediaProbing* probe = _probe;
    // The callbacks are named std::functions: g++ 12 mishandles temporaries with destructors
    // inside a co_await expression.
    const MediaProbing::StatusCallback status = [self, run](const QString& text) {
        if (self) {
            self->setStatus(run, text);
        }
    };
    try {
        // Thrown inside the try, so a missing probe closes the dialog the same way as any other
        // failure.
        if (!probe) {
            throw PlainException(QStringLiteral("yt-dlp is not available"));
        }
        const MediaProbing::ProgressCallback ytDlpProgress = [status](double percent) {
            status(percentText("Preparing yt-dlp • ", percent));
        };
        const bool ytDlpReady = co_await probe->ensureYtDlpReady(ytDlpProgress, status, settings.updateChannel());
        if (!ytDlpReady) {
            throw PlainException(QStringLiteral("yt-dlp is not available"));
        }
        status(QStringLiteral("Checking FFmpeg and FFprobe…"));
        const MediaProbing::ProgressCallback ffmpegProgress = [status](double percent) {
            status(percentText("Preparing FFmpeg • ", percent));
        };
        const bool ffmpegReady = co_await probe->ensureFFmpegReady(ffmpegProgress, status);
        if (!ffmpegReady) {
            throw PlainException(QStringLiteral("FFmpeg not found"));
        }
        if (run->cancelled) {
            co_return std::nullopt;
        }
        LinkProbeResult result;
        status(QStringLiteral("Reading title, cover, and stream information…"));
        result.info = co_await probe->extractVideoInfo(link, preferYoutubeJs, settings);
        // Tested before each further step, so a cancelled run does not start another read.
        if (run->cancelled) {
            co_return std::nullopt;
        }
        status(QStringLiteral("Organizing available qualities…"));
        result.formats = co_await probe->getAvailableFormats(link, preferYoutubeJs, settings);
        if (run->cancelled) {
            co_return std::nullopt;
        }
        // Closed before returning, so the dialog is gone when the caller opens the chooser or
        // shows a message.
        if (self) {
            self->closeDialog(run);
        }
        result.optionGap = probe->takeOptionGapNotice();
        co_return result;
    } catch (const std::exception& error) {
        // The caller logs the failures it is handed.
        if (run->cancelled) {
            AppLogger::error(QStringLiteral("Could not inspect URL"), AppLogger::describe(error));
            co_return std::nullopt;
        }
        if (self) {
            self->closeDialog(run);
        }
        // Rethrows the same exception with its type intact, which the caller needs to tell a
        // sign-in failure from others.
        throw;
    }
}
