/*
 * Drives a card for one of two tools, running its version reads, update checks and installs as
 * coroutines on that tool's manager. The selected tool decides which manager is asked and which
 * texts are shown, while the versions, flags and progress are held in one shared set of fields. A
 * run sets its busy flag, emits changed, awaits the manager, makes sure the card still exists, and
 * only then writes the results. A successful install ends by reading the versions again. Checks
 * and installs report their outcome through notice, while a failed version load is only logged.
 */
#include "features/settings/tool_card_view_model.h"

#include "services/downloader/download_error_mapper.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/network/github_request.h"
#include "shared/log/app_logger.h"
#include "shared/utils/followed_source.h"

ToolCardViewModel::ToolCardViewModel(QObject* parent) : QObject(parent) {}

ToolCardViewModel::ToolCardViewModel(Tool tool, YtDlpSettingsNotifier* ytDlpSettings, YtDlpManager* ytDlpTool,
                                     FFmpegManager* ffmpegTool, QObject* parent)
    : QObject(parent), _ytDlpTool(ytDlpTool), _ffmpegTool(ffmpegTool), _tool(tool) {
    // The managers are stored directly, but the settings holder goes through its setter because
    // its changed signal has to be connected.
    setYtDlpSettings(ytDlpSettings);
}

void ToolCardViewModel::setYtDlpSettings(YtDlpSettingsNotifier* holder) {
    const bool switched = followSource(_ytDlpSettings, holder, this, [this](YtDlpSettingsNotifier* next) {
        // Only the channel shows; every other change of the option set leaves the card alone.
        QString shown = channel();
        // The lambda keeps its own `shown` between calls, which is why it is mutable. Going from
        // "stable" to "nightly" emits once; a later change of some other option finds "nightly" on
        // both sides and stays silent.
        connect(next, &YtDlpSettingsNotifier::changed, this, [this, shown]() mutable {
            if (channel() != shown) {
                shown = channel();
                emit channelChanged();
            }
        });
    });
    if (!switched) {
        return;
    }
    emit dependenciesChanged();
    emit channelChanged();
}

void ToolCardViewModel::setFFmpegTool(FFmpegManager* tool) {
    if (tool != _ffmpegTool) {
        _ffmpegTool = tool;
        emit dependenciesChanged();
        // Whether FFmpeg is the system's own is the tool's answer.
        emit toolChanged();
    }
}

void ToolCardViewModel::setToolName(const QString& name) {
    // Any name other than "ffmpeg" selects yt-dlp, an empty or unknown one included.
    const Tool tool = name == QStringLiteral("ffmpeg") ? Tool::ffmpeg : Tool::ytDlp;
    if (tool != _tool) {
        _tool = tool;
        // Both signals are needed: the fixed titles and systemTool are bound to toolChanged, the
        // download texts and versions to changed.
        emit toolChanged();
        emit changed();
    }
}

QString ToolCardViewModel::channel() const {
    // Without a settings holder the card works on "stable", and the release reads and downloads
    // below pass that same value to the manager.
    return _ytDlpSettings ? _ytDlpSettings->settings().updateChannel() : QStringLiteral("stable");
}

bool ToolCardViewModel::systemTool() const {
    // False for yt-dlp in every case, and for FFmpeg as long as its manager has not been given.
    return _tool == Tool::ffmpeg && _ffmpegTool && _ffmpegTool->usesSystemTools();
}

QString ToolCardViewModel::toolTitle() const {
    return _tool == Tool::ffmpeg ? QStringLiteral("FFmpeg") : QStringLiteral("yt-dlp Engine");
}

QString ToolCardViewModel::progressTitle() const {
    return _tool == Tool::ffmpeg ? QStringLiteral("Downloading required FFmpeg tools")
                                 : QStringLiteral("Downloading yt-dlp");
}

QString ToolCardViewModel::downloadTitle() const {
    // updateAvailable needs both versions, so a tool that is not installed, or whose newest
    // version is unknown, gets the plain download text.
    if (updateAvailable()) {
        return QStringLiteral("Download Update");
    }
    return _tool == Tool::ffmpeg ? QStringLiteral("Download FFmpeg") : QStringLiteral("Download yt-dlp");
}

QString ToolCardViewModel::downloadSubtitle() const {
    if (updateAvailable()) {
        const QString text = QStringLiteral("Update to ") + latestVersion();
        return _tool == Tool::ffmpeg ? text + QStringLiteral(" (FFmpeg + FFprobe only)") : text;
    }
    return _tool == Tool::ffmpeg ? QStringLiteral("Download FFmpeg + FFprobe only")
                                 : QStringLiteral("Download latest version");
}

QString ToolCardViewModel::redownloadTitle() const {
    return _tool == Tool::ffmpeg ? QStringLiteral("Re-download FFmpeg") : QStringLiteral("Re-download yt-dlp");
}

QString ToolCardViewModel::redownloadSubtitle() const {
    return _tool == Tool::ffmpeg ? QStringLiteral("Re-download FFmpeg + FFprobe only")
                                 : QStringLiteral("Download latest version again");
}

// Uses the selected manager without a null check, so callers have to pass _hasTool first. The same
// goes for readLatest.
QCoro::Task<std::optional<QString>> ToolCardViewModel::readCurrent() {
    if (_tool == Tool::ffmpeg) {
        co_return co_await _ffmpegTool->getCurrentVersion();
    }
    co_return co_await _ytDlpTool->getCurrentVersion();
}

QCoro::Task<Reasoned<std::optional<QString>>> ToolCardViewModel::readLatest(bool force) {
    if (_tool == Tool::ffmpeg) {
        co_return co_await _ffmpegTool->latestVersionWithReason(force);
    }
    // The channel is read once, before the wait, so changing the setting meanwhile does not affect
    // a read already under way.
    const QString chosen = channel();
    co_return co_await _ytDlpTool->latestVersionWithReason(chosen, force);
}

QCoro::Task<> ToolCardViewModel::runLoadVersionInfo() {
    // Leaves before the busy flag is set, so a card without its manager does not show a check that
    // cannot finish.
    if (!_hasTool()) {
        co_return;
    }
    // The card can be destroyed during either wait below, so this guard is tested after each one
    // before a member is touched.
    QPointer<ToolCardViewModel> self(this);
    _checking = true;
    emit changed();
    try {
        const std::optional<QString> current = co_await readCurrent();
        if (!self) {
            co_return;
        }
        const Reasoned<std::optional<QString>> latest = co_await readLatest(false);
        if (!self) {
            co_return;
        }
        // Both answers wait in locals and are published together with one signal, so the card does
        // not pair a new installed version with an old newest one.
        _current = current;
        _latest = latest.value;
        _checking = false;
        emit changed();
    } catch (const std::exception& error) {
        AppLogger::error(_tool == Tool::ffmpeg ? QStringLiteral("Failed to load FFmpeg version info")
                                               : QStringLiteral("Failed to load version info"),
                         AppLogger::describe(error));
        if (self) {
            // The flag has to be cleared on failure too, or runCheckForUpdates would turn away
            // every later request.
            _checking = false;
            emit changed();
        }
    }
}

QCoro::Task<> ToolCardViewModel::runCheckForUpdates() {
    // The system's own tools are updated by its packages: there is no release source to ask.
    if (!_hasTool() || _checking || systemTool()) {
        co_return;
    }
    QPointer<ToolCardViewModel> self(this);
    _checking = true;
    emit changed();
    try {
        const Reasoned<std::optional<QString>> read = co_await readLatest(true);
        if (!self) {
            co_return;
        }
        const std::optional<QString> latest = read.value;
        const std::optional<QString> current = co_await readCurrent();
        if (!self) {
            co_return;
        }
        _latest = latest;
        _current = current;
        _checking = false;
        emit changed();
        // The versions are compared as plain text. With no installed version and a newest one of
        // "7.1" the first test fails and the second branch announces "Update available: 7.1".
        if (current && latest && *latest == *current) {
            announce(toolLabel() + QStringLiteral(" is up to date!"));
        } else if (latest) {
            announce(QStringLiteral("Update available: ") + *latest);
        } else {
            // The managers log an unreadable release source and answer without a version; the
            // user who asked learns of it here, not only in the log.
            announce(withReason(QStringLiteral("Failed to check for updates"), unreachableReason(read.failure)), true);
        }
    } catch (const std::exception&) {
        if (self) {
            _checking = false;
            emit changed();
            announce(QStringLiteral("Failed to check for updates"), true);
        }
    }
}

QCoro::Task<> ToolCardViewModel::runDownloadUpdate() {
    // A second request during a running download is ignored, so two installs from this card cannot
    // overlap or mix their progress.
    if (!_hasTool() || _downloading) {
        co_return;
    }
    QPointer<ToolCardViewModel> self(this);
    _downloading = true;
    // Clears what an earlier download left behind, so the bar does not start at its old end value.
    _progress = 0;
    _status = QStringLiteral("Starting download...");
    emit changed();
    // The callbacks hold the guard instead of a bare `this`, because the manager may still call
    // them after the card has gone.
    const auto onProgress = [self](double percent) {
        if (self) {
            self->_progress = percent;
            emit self->changed();
        }
    };
    const auto onStatus = [self](const QString& text) {
        if (self) {
            self->_status = text;
            emit self->changed();
        }
    };
    try {
        Reasoned<bool> installed;
        if (_tool == Tool::ffmpeg) {
            installed = co_await _ffmpegTool->downloadAndInstallWithReason(onProgress, onStatus);
        } else {
            const QString chosen = channel();
            installed = co_await _ytDlpTool->downloadAndInstallWithReason(chosen, onProgress, onStatus);
        }
        if (!self) {
            co_return;
        }
        // The flag is cleared before the outcome is announced, so the card is already out of its
        // download state when the banner appears.
        _downloading = false;
        emit changed();
        // An install can fail in two ways: a false value with a stored reason, handled here, or an
        // exception, handled in the catch below.
        if (!installed.value) {
            announce(
                withReason(QStringLiteral("Failed to update ") + toolLabel(), unreachableReason(installed.failure)),
                true);
            co_return;
        }
        announce(toolLabel() + QStringLiteral(" updated successfully!"));
        // Reads the versions again so the card stops offering the update just installed. The load
        // catches standard exceptions itself, so its failure is not reported as a failed download.
        co_await runLoadVersionInfo();
    } catch (const std::exception& error) {
        if (self) {
            _downloading = false;
            emit changed();
            announce(DownloadErrorMapper::from(error).displayText(), true);
        }
    }
}

QString ToolCardViewModel::unreachableReason(const std::exception_ptr& failure) const {
    const std::optional<QString> reason =
        _tool == Tool::ffmpeg ? FFmpegManager::unreachableText(failure) : GitHubRequest::unreachableText(failure);
    // No recognised network cause becomes an empty text, which withReason takes as having nothing
    // to add.
    return reason.value_or(QString());
}

// "Failed to update FFmpeg" with the reason "no connection" becomes "Failed to update FFmpeg: no
// connection".
QString ToolCardViewModel::withReason(const QString& failed, const QString& reason) {
    return reason.isEmpty() ? failed : failed + QStringLiteral(": ") + reason;
}

void ToolCardViewModel::announce(const QString& message, bool isError) {
    // An error about yt-dlp is titled "yt-dlp needs attention"; a success carries just the tool's
    // name.
    const QString title = isError ? toolLabel() + QStringLiteral(" needs attention") : toolLabel();
    emit notice(message, title, isError ? AppNotificationKind::error : AppNotificationKind::success);
}
