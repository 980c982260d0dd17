/*
 * Lets the user choose, open or reset the download folder, which is kept in the yt-dlp settings;
 * an empty path there stands for the default folder reported by the path service. Choosing and
 * resetting both write through `storeFolder`, and `_busy` keeps one from starting while the other
 * runs. The work is done in coroutines the model may not outlive, so after an await its members
 * are used only behind a `QPointer` check. Failures end in a `notice` to the user.
 */
#include "features/download_folder/download_folder_view_model.h"

#include "services/download_path/download_path_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/followed_source.h"

#include <QDir>
#include <QFileInfo>

DownloadFolderViewModel::DownloadFolderViewModel(QObject* parent) : QObject(parent) {}

DownloadFolderViewModel::DownloadFolderViewModel(YtDlpSettingsNotifier* ytDlpSettings,
                                                 DownloadPathService* downloadFolders, FileDialogs* fileDialogs,
                                                 QObject* parent)
    : QObject(parent), _fileDialogs(fileDialogs) {
    // Going through the setters gives the same signal wiring and first load of the default path as
    // setting the properties later.
    setYtDlpSettings(ytDlpSettings);
    setDownloadFolders(downloadFolders);
}

void DownloadFolderViewModel::setYtDlpSettings(YtDlpSettingsNotifier* holder) {
    followSourceSignal(_ytDlpSettings, holder, this, &YtDlpSettingsNotifier::changed,
                       &DownloadFolderViewModel::dependenciesChanged, &DownloadFolderViewModel::foldersChanged);
}

void DownloadFolderViewModel::setDownloadFolders(DownloadPathService* downloadFolders) {
    if (downloadFolders == _downloadFolders) {
        return;
    }
    _downloadFolders = downloadFolders;
    emit dependenciesChanged();
    if (_downloadFolders) {
        // The task is not awaited: a QCoro task starts at once and runs on after its handle is
        // dropped. Until it finishes, `shownFolder` works with whatever default is already held.
        loadDefaultPath();
    }
}

QString DownloadFolderViewModel::downloadPath() const {
    // Empty has two meanings here: no settings holder, or a holder whose user has chosen no
    // folder. Both lead callers to the default path.
    return _ytDlpSettings ? _ytDlpSettings->settings().downloadPath() : QString();
}

QString DownloadFolderViewModel::shownFolder() const {
    const QString chosen = downloadPath();
    if (!chosen.isEmpty()) {
        return chosen;
    }
    if (!defaultPath().isEmpty()) {
        return defaultPath();
    }
    return QStringLiteral("Working folder unavailable");
}

void DownloadFolderViewModel::setBusy(bool busy) {
    if (_busy != busy) {
        _busy = busy;
        emit busyChanged();
    }
}

void DownloadFolderViewModel::announce(const QString& message, bool isError) {
    emit notice(message,
                isError ? QStringLiteral("Download folder needs attention") : QStringLiteral("Download folder"),
                isError ? AppNotificationKind::error : AppNotificationKind::success);
}

QCoro::Task<> DownloadFolderViewModel::loadDefaultPath() {
    if (!_downloadFolders) {
        co_return;
    }
    QPointer<DownloadFolderViewModel> self(this);
    const QString path = co_await _downloadFolders->getDefaultDownloadDisplayPath();
    if (self) {
        _defaultPath = path;
        emit foldersChanged();
    }
}

// Dereferences the settings holder without a check, so a caller must have one. The folder is taken
// by value because a coroutine's reference parameter could dangle once it suspends.
QCoro::Task<bool> DownloadFolderViewModel::storeFolder(QString folder) {
    const YtDlpSettings previous = _ytDlpSettings->settings();
    QPointer<YtDlpSettingsNotifier> holder(_ytDlpSettings);
    const YtDlpSettings::Changes change{.downloadPath = folder};
    const YtDlpSettings next = previous.copyWith(change);
    const bool stored = co_await _ytDlpSettings->updateSettings(next);
    if (!stored && holder) {
        // The holder keeps a value it could not store for the rest of the run; the folder the
        // user was told stays in place must be the one in use too.
        holder->updateSettings(holder->settings().copyWith({.downloadPath = previous.downloadPath()}));
    }
    co_return stored;
}

QCoro::Task<bool> DownloadFolderViewModel::selectDownloadPath() {
    if (!_ytDlpSettings || !_fileDialogs || _busy) {
        co_return false;
    }
    QPointer<DownloadFolderViewModel> self(this);
    // Set before the first await, so a second call arriving while the picker is open is turned
    // away by the check above.
    setBusy(true);
    std::optional<QString> chosen;
    const QString title = QStringLiteral("Select download folder");
    const QString startFolder = currentFolder();
    // The failure is only remembered here and told later, because the model may be gone by the
    // time the exception arrives.
    bool pickerFailed = false;
    try {
        chosen = co_await _fileDialogs->chooseFolder(title, startFolder);
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to select download folder"), AppLogger::describe(e));
        pickerFailed = true;
    }
    if (!self) {
        co_return false;
    }
    // Cancelled, failed and empty answers all become an empty string, which must not reach
    // `storeFolder`: there it would mean a reset to the default.
    const QString folder = chosen.value_or(QString());
    if (folder.isEmpty()) {
        setBusy(false);
        // A picker that failed is told like any other failed step; a cancelled one says nothing.
        if (pickerFailed) {
            announce(QStringLiteral("Could not change the download folder"), true);
        }
        co_return false;
    }
    bool changed = false;
    try {
        // Runs before anything is stored, so a path that cannot be made into a folder never enters
        // the settings. `mkpath` also succeeds when the folder already exists. Both throws in this
        // block lead to the same handler, which logs the detail while the user gets one short
        // message.
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
            throw FileSystemError(QStringLiteral("Could not create the folder ") + folder);
        }
        const bool stored = co_await storeFolder(folder);
        if (!stored) {
            throw FileSystemError(QStringLiteral("Could not store the download folder ") + folder);
        }
        changed = true;
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to select download folder"), AppLogger::describe(e));
    }
    if (!self) {
        // The setting may have been stored even though the model is gone, so the caller still gets
        // the true outcome, without a notice.
        co_return changed;
    }
    setBusy(false);
    announce(
        changed ? QStringLiteral("Download folder updated") : QStringLiteral("Could not change the download folder"),
        !changed);
    co_return changed;
}

QString DownloadFolderViewModel::currentFolder() const {
    const QString chosen = downloadPath();
    // Unlike `shownFolder`, this gives an empty string when no folder is known, not a text for
    // display, so the result can be used as a path.
    return chosen.isEmpty() ? defaultPath() : chosen;
}

QCoro::Task<bool> DownloadFolderViewModel::openDownloadFolder() {
    const QString folder = currentFolder();
    if (folder.isEmpty() || !_downloadFolders) {
        co_return false;
    }
    QPointer<DownloadFolderViewModel> self(this);
    const bool opened = co_await _downloadFolders->openDownloadLocation(folder);
    // Success is silent, as the opened folder speaks for itself.
    if (self && !opened) {
        announce(QStringLiteral("Could not open the download location"), true);
    }
    co_return opened;
}

void DownloadFolderViewModel::restoreDefault() {
    if (defaultLoaded()) {
        resetToDefault();
    }
}

QCoro::Task<bool> DownloadFolderViewModel::resetToDefault() {
    if (!_ytDlpSettings || _busy) {
        co_return false;
    }
    QPointer<DownloadFolderViewModel> self(this);
    setBusy(true);
    // Stores an empty path rather than the default's own text, so the setting keeps following
    // whatever the path service reports.
    const bool stored = co_await storeFolder(QString());
    if (!self) {
        co_return stored;
    }
    if (!stored) {
        setBusy(false);
        announce(QStringLiteral("Could not change the download folder"), true);
        co_return false;
    }
    // The default is read again before the busy state ends, so the folder on screen is up to date
    // when the success notice appears. If the model disappears meanwhile the answer is still true,
    // because the reset was already stored.
    co_await loadDefaultPath();
    if (!self) {
        co_return true;
    }
    setBusy(false);
    announce(QStringLiteral("Default download location restored"));
    co_return true;
}
