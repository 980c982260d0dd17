#include "features/settings/tool_card_view_model.h"

#include "main/app_composition.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "shared/log/app_logger.h"
#include "services/updater/app_version.h"

#include <QRegularExpression>

namespace {

bool hasDottedNumber(const QString& text) {
    static const QRegularExpression dotted(QStringLiteral("^\\s*[vV]?\\d+(\\.\\d+)+"));
    return dotted.match(text).hasMatch();
}

QString withoutPrefix(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(QLatin1Char('v'), Qt::CaseInsensitive) ? trimmed.mid(1) : trimmed;
}

}  // namespace

ToolCardViewModel::ToolCardViewModel(QObject* parent) : QObject(parent) {}

ToolCardViewModel::ToolCardViewModel(Tool tool, AppComposition& root, QObject* parent)
    : QObject(parent), _tool(tool) {
    setRoot(&root);
}

bool ToolCardViewModel::isNewerVersion(const QString& latest, const QString& installed) {
    if (hasDottedNumber(latest) && hasDottedNumber(installed)) {
        return AppVersion::isNewer(withoutPrefix(latest), withoutPrefix(installed));
    }
    return latest.trimmed() != installed.trimmed();
}

void ToolCardViewModel::setRoot(AppComposition* root) {
    if (_root == root) {
        return;
    }
    if (_root) {
        disconnect(_root->ytDlpSettings(), nullptr, this, nullptr);
    }
    _root = root;
    if (_root) {
        // Only the channel shows; every other change of the option set leaves the card alone.
        QString shown = channel();
        connect(_root->ytDlpSettings(), &YtDlpSettingsNotifier::changed, this, [this, shown]() mutable {
            if (channel() != shown) {
                shown = channel();
                emit channelChanged();
            }
        });
    }
    emit rootChanged();
    emit channelChanged();
    emit toolChanged();
}

void ToolCardViewModel::setToolName(const QString& name) {
    const Tool tool = name == QStringLiteral("ffmpeg") ? Tool::ffmpeg : Tool::ytDlp;
    if (tool != _tool) {
        _tool = tool;
        emit toolChanged();
        emit changed();
    }
}

QString ToolCardViewModel::channel() const {
    return _root ? _root->ytDlpSettings()->settings().updateChannel() : QStringLiteral("stable");
}

bool ToolCardViewModel::systemTool() const {
    return _tool == Tool::ffmpeg && _root && _root->services().ffmpegTool->usesSystemTools();
}

QString ToolCardViewModel::toolTitle() const {
    return _tool == Tool::ffmpeg ? QStringLiteral("FFmpeg") : QStringLiteral("yt-dlp Engine");
}

QString ToolCardViewModel::progressTitle() const {
    return _tool == Tool::ffmpeg ? QStringLiteral("Downloading required FFmpeg tools") : QStringLiteral("Downloading yt-dlp");
}

QString ToolCardViewModel::downloadTitle() const {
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
    return _tool == Tool::ffmpeg ? QStringLiteral("Download FFmpeg + FFprobe only") : QStringLiteral("Download latest version");
}

QString ToolCardViewModel::redownloadTitle() const {
    return _tool == Tool::ffmpeg ? QStringLiteral("Re-download FFmpeg") : QStringLiteral("Re-download yt-dlp");
}

QString ToolCardViewModel::redownloadSubtitle() const {
    return _tool == Tool::ffmpeg ? QStringLiteral("Re-download FFmpeg + FFprobe only")
                                 : QStringLiteral("Download latest version again");
}

QCoro::Task<std::optional<QString>> ToolCardViewModel::readCurrent() {
    const AppServices& services = _root->services();
    if (_tool == Tool::ffmpeg) {
        co_return co_await services.ffmpegTool->getCurrentVersion();
    }
    co_return co_await services.ytDlpTool->getCurrentVersion();
}

QCoro::Task<std::optional<QString>> ToolCardViewModel::readLatest(bool force) {
    const AppServices& services = _root->services();
    if (_tool == Tool::ffmpeg) {
        co_return co_await services.ffmpegTool->getLatestVersion(force);
    }
    const QString chosen = channel();
    co_return co_await services.ytDlpTool->getLatestVersion(chosen, force);
}

QCoro::Task<> ToolCardViewModel::_loadVersionInfo() {
    if (!_root) {
        co_return;
    }
    QPointer<ToolCardViewModel> self(this);
    _checking = true;
    emit changed();
    try {
        const std::optional<QString> current = co_await readCurrent();
        if (!self) {
            co_return;
        }
        const std::optional<QString> latest = co_await readLatest(false);
        if (!self) {
            co_return;
        }
        _current = current;
        _latest = latest;
        _checking = false;
        emit changed();
    } catch (const std::exception& error) {
        AppLogger::error(_tool == Tool::ffmpeg ? QStringLiteral("Failed to load FFmpeg version info")
                                               : QStringLiteral("Failed to load version info"),
                         AppLogger::describe(error));
        if (self) {
            _checking = false;
            emit changed();
        }
    }
}

QCoro::Task<> ToolCardViewModel::_checkForUpdates() {
    // The system's own tools are updated by its packages: there is no release source to ask.
    if (!_root || _checking || systemTool()) {
        co_return;
    }
    QPointer<ToolCardViewModel> self(this);
    _checking = true;
    emit changed();
    try {
        const std::optional<QString> latest = co_await readLatest(true);
        if (!self) {
            co_return;
        }
        const std::optional<QString> current = co_await readCurrent();
        if (!self) {
            co_return;
        }
        _latest = latest;
        _current = current;
        _checking = false;
        emit changed();
        if (current && latest && !isNewerVersion(*latest, *current)) {
            showNotice(toolLabel() + QStringLiteral(" is up to date!"));
        } else if (latest) {
            showNotice(QStringLiteral("Update available: ") + *latest);
        } else {
            // The managers log an unreadable release source and answer without a version; the
            // user who asked learns of it here, not only in the log.
            showNotice(QStringLiteral("Failed to check for updates"), true);
        }
    } catch (const std::exception&) {
        if (self) {
            _checking = false;
            emit changed();
            showNotice(QStringLiteral("Failed to check for updates"), true);
        }
    }
}

QCoro::Task<> ToolCardViewModel::_downloadUpdate() {
    if (!_root || _downloading) {
        co_return;
    }
    QPointer<ToolCardViewModel> self(this);
    _downloading = true;
    _progress = 0;
    _status = QStringLiteral("Starting download...");
    emit changed();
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
        const AppServices& services = _root->services();
        bool installed = false;
        if (_tool == Tool::ffmpeg) {
            installed = co_await services.ffmpegTool->downloadAndInstall(onProgress, onStatus);
        } else {
            const QString chosen = channel();
            installed = co_await services.ytDlpTool->downloadAndInstall(chosen, onProgress, onStatus);
        }
        if (!self) {
            co_return;
        }
        _downloading = false;
        emit changed();
        if (!installed) {
            showNotice(QStringLiteral("Failed to update ") + toolLabel(), true);
            co_return;
        }
        showNotice(toolLabel() + QStringLiteral(" updated successfully!"));
        co_await _loadVersionInfo();
    } catch (const std::exception& error) {
        if (self) {
            _downloading = false;
            emit changed();
            showNotice(DownloadErrorMapper::from(error).displayText(), true);
        }
    }
}

void ToolCardViewModel::showNotice(const QString& message, bool isError) {
    const QString title = isError ? toolLabel() + QStringLiteral(" needs attention") : toolLabel();
    emit notice(message, title, isError ? AppNotificationKind::error : AppNotificationKind::success);
}
