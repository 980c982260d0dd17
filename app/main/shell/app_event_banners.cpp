/*
 * Listens to the notifiers of one AppComposition, compares each new state with the last one it
 * remembered, and turns the difference into banners, desktop notifications or questions to the
 * page. setProviders moves all connections to another composition and takes fresh baselines, so
 * old states are not announced as changes. Questions run as coroutines: they emit a request
 * signal, wait for the matching answer method, then check again that this object and the providers
 * still exist. Without a context the baselines still move on, but no banner is shown and no
 * question asked.
 */
#include "main/shell/app_event_banners.h"

#include "controls/notifications/app_notification_center.h"
#include "core/navigation/app_pages.h"
#include "main/shell/event_banner_texts.h"
#include "services/notifications/windows_download_notification_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/next_pass_call.h"
#include "shared/utils/signal_wait.h"

#include <QTimer>

namespace {

constexpr std::chrono::milliseconds kNoLimit{-1};

}  // namespace

AppEventBanners::AppEventBanners(QObject* parent) : QObject(parent) {}

void AppEventBanners::setProviders(AppComposition* providers) {
    if (_providers == providers) {
        return;
    }
    // The old notifiers may live on after the swap, so their connections are cut and their install
    // gate is emptied; otherwise they would keep driving this object with states of a composition
    // it no longer follows.
    if (_providers) {
        disconnect(_providers->downloads(), nullptr, this, nullptr);
        disconnect(_providers->appUpdate(), nullptr, this, nullptr);
        disconnect(_providers->youTubeAuthIssue(), nullptr, this, nullptr);
        disconnect(_providers->ytDlpOptionGap(), nullptr, this, nullptr);
        _providers->appUpdate()->setInstallGate({});
    }
    _providers = providers;
    connectProviders();
    emit providersChanged();
}

void AppEventBanners::setContext(QQuickItem* context) {
    if (_context != context) {
        _context = context;
        emit contextChanged();
    }
}

void AppEventBanners::setWindow(QQuickWindow* window) {
    if (_window != window) {
        _window = window;
        emit windowChanged();
    }
}

WindowsDownloadNotificationService& AppEventBanners::notifications() const {
    if (!_providers) {
        throw StateError(QStringLiteral("there are no providers"));
    }
    return *_providers->services().notifications;
}

void AppEventBanners::connectProviders() {
    if (!_providers) {
        return;
    }
    DownloadsNotifier* downloads = _providers->downloads();
    connect(downloads, &DownloadsNotifier::listReset, this, &AppEventBanners::snapshotDownloads);
    connect(downloads, &DownloadsNotifier::itemInserted, this, [this](int row) {
        // A new download is no change of status: it only joins the known ones, also while an
        // announcement is due, which would otherwise miss the changes it goes through until then.
        const DownloadItem& item = _providers->downloads()->items().at(row);
        if (item.id()) {
            _statuses.insert(*item.id(), item.status());
        }
    });
    connect(downloads, &DownloadsNotifier::itemChanged, this, &AppEventBanners::onDownloadRowChanged);
    snapshotDownloads();

    // The baseline for the first stateChanged: without it that change would be compared with a
    // default-constructed state, or with one from the previous providers.
    _lastUpdateState = _providers->appUpdate()->state();
    connect(_providers->appUpdate(), &AppUpdateNotifier::stateChanged, this, &AppEventBanners::onUpdateStateChanged);
    connect(_providers->appUpdate(), &AppUpdateNotifier::installFailedToStart, this, [this] {
        // The program goes on: the downloads stopped for the install go on too.
        if (std::exchange(_stoppedForInstall, false)) {
            _providers->downloads()->resumeAfterStop();
        }
    });
    connect(_providers->youTubeAuthIssue(), &YouTubeAuthIssueNotifier::changed, this,
            &AppEventBanners::onAuthIssueChanged);
    connect(_providers->ytDlpOptionGap(), &YtDlpOptionGapNotifier::reported, this, &AppEventBanners::onYtDlpOptionGap);

    // The update notifier keeps the gate and may call it after this object is gone, so the gate
    // holds a guarded pointer and not a bare `this`.
    const QPointer<AppEventBanners> self(this);
    _providers->appUpdate()->setInstallGate([self]() -> QCoro::Task<bool> {
        if (!self || !self->_providers) {
            co_return true;
        }
        const int running = self->runningDownloads();
        if (running == 0) {
            co_return true;
        }
        if (!self->_context) {
            co_return false;  // nobody can be asked: the downloads are never ended silently
        }
        // Both flags are cleared before the signal goes out, since a handler may answer while the
        // emit is still running. In that case _installAnswered is already true and the wait is
        // skipped; waiting then would be for a signal that has already passed.
        self->_installConfirmed = false;
        self->_installAnswered = false;
        emit self->installConfirmationRequested(running);
        if (self && !self->_installAnswered) {
            co_await firstSignal(self.data(), &AppEventBanners::installConfirmationAnswered, kNoLimit);
        }
        // The wait can last as long as the user likes, so the object and the providers are checked
        // again. A refusal, or either of them gone, keeps the install from going ahead.
        if (!self || !self->_installConfirmed || !self->_providers) {
            co_return false;
        }
        co_await self->_providers->downloads()->stopForQuit();
        // Set only once the downloads have stopped; installFailedToStart uses it to resume them,
        // and leaves them alone when this gate stopped nothing.
        if (self) {
            self->_stoppedForInstall = true;
        }
        co_return true;
    });
}

// Waiting downloads count too: one pending, one downloading and one completed give 2. Callers must
// have checked _providers first.
int AppEventBanners::runningDownloads() const {
    int running = 0;
    for (const DownloadItem& item : _providers->downloads()->items()) {
        const DownloadStatus status = item.status();
        if (status == DownloadStatus::pending || status == DownloadStatus::processing ||
            status == DownloadStatus::downloading) {
            ++running;
        }
    }
    return running;
}

// Replaces the whole baseline. While the list is not loaded the baseline stays empty, and items
// without an id are left out because there is no key to store them under.
void AppEventBanners::snapshotDownloads() {
    _statuses.clear();
    if (!_providers || _providers->downloads()->loadState() != DownloadsNotifier::LoadState::loaded) {
        return;
    }
    for (const DownloadItem& item : _providers->downloads()->items()) {
        if (item.id()) {
            _statuses.insert(*item.id(), item.status());
        }
    }
}

void AppEventBanners::onDownloadRowChanged(int row, DownloadFields fields) {
    if (!(fields & DownloadField::status)) {
        return;
    }
    // Whether the user saw the end is decided now: by the announcement the window may be gone.
    const DownloadItem& item = _providers->downloads()->items().at(row);
    if (item.id() && item.status() == DownloadStatus::completed) {
        _endSeenInFront.insert(*item.id(), windowInFront());
    }
    // The changes of one event-loop pass are announced together.
    callOnNextPass(this, _downloadCheckPending, [this] { announceDownloadChanges(); });
}

void AppEventBanners::announceDownloadChanges() {
    // Taken out before any early return, so marks of this pass never linger and get applied to a
    // later end of the same download.
    const QHash<qint64, bool> endSeenInFront = std::exchange(_endSeenInFront, {});
    if (!_providers || _providers->downloads()->loadState() != DownloadsNotifier::LoadState::loaded) {
        return;
    }
    // Must run before the snapshot below, which overwrites the old statuses: a download known as
    // downloading and now completed would otherwise show no difference.
    const QList<DownloadItem> changed =
        event_banner_texts::itemsWithChangedStatus(_statuses, _providers->downloads()->items());
    // Refreshed even when there is no context, so what changed meanwhile is not announced late
    // once a context is set.
    snapshotDownloads();
    if (changed.isEmpty() || !_context) {
        return;
    }
    // A completed download without a mark counts as unseen. With three completions, one of them
    // seen in front, two get a desktop notification while the banner is still built from all
    // three.
    QList<DownloadItem> unseen;
    for (const DownloadItem& item : changed) {
        if (item.status() == DownloadStatus::completed && !endSeenInFront.value(*item.id(), false)) {
            unseen.append(item);  // the user sees the banner of the others
        }
    }
    if (!unseen.isEmpty()) {
        showDesktopNotifications(unseen);
    }
    std::optional<AppNotification> banner = event_banner_texts::downloadBanner(changed);
    if (!banner) {
        return;
    }
    banner->actionLabel = QStringLiteral("View downloads");
    const QPointer<AppComposition> providers(_providers);
    banner->onTap = [providers] {
        if (providers) {
            providers->router()->go(QStringLiteral("/downloads"));
        }
    };
    show(std::move(*banner));
}

// Without a window the answer is false, so a completion then leads to a desktop notification.
bool AppEventBanners::windowInFront() const {
    return _window && _window->isVisible() && !(_window->windowStates() & Qt::WindowMinimized) && _window->isActive();
}

// Takes the list by value because the coroutine can outlive the caller's local list. The
// notifications go out one after another, each awaited before the next.
QCoro::Task<> AppEventBanners::showDesktopNotifications(QList<DownloadItem> completed) {
    WindowsDownloadNotificationService& service = notifications();
    for (const DownloadItem& item : completed) {
        co_await service.showDownloadCompleted(item);
    }
}

void AppEventBanners::show(AppNotification notification) {
    if (_context) {
        AppNotificationCenter::instance()->show(_context, std::move(notification));
    }
}

// Runs the action once. The update() call requests a frame, as an idle window might not draw one
// and the signal would not come; without a window the next event-loop pass stands in for the
// frame.
void AppEventBanners::afterNextFrame(std::function<void()> action) {
    const QPointer<AppEventBanners> self(this);
    const auto run = [self, action] {
        if (self) {
            action();
        }
    };
    if (_window) {
        connect(_window, &QQuickWindow::afterAnimating, this, run, Qt::SingleShotConnection);
        _window->update();
    } else {
        QTimer::singleShot(0, this, run);
    }
}

void AppEventBanners::onUpdateStateChanged() {
    const AppUpdateState previous = _lastUpdateState;
    const AppUpdateState next = _providers->appUpdate()->state();
    // Stored before the context check, so each change is compared with the state directly before
    // it, even when earlier ones were not shown.
    _lastUpdateState = next;
    if (!_context) {
        return;
    }
    if (std::optional<AppNotification> banner = event_banner_texts::updateBanner(previous, next)) {
        banner->onTap = [self = QPointer<AppEventBanners>(this)] {
            if (self) {
                self->openUpdateAndInstall();
            }
        };
        show(std::move(*banner));
    }
    // A package is announced when its path is new, not on every change while the stage stays
    // ready.
    if (next.stage == AppUpdateStage::ready && next.packagePath != previous.packagePath) {
        afterNextFrame([this] {
            // The state is read again because it may have moved on before the frame. The version
            // check then stops a second banner for the same release, even if its package path
            // changed; before the first announcement the stored version is empty and matches
            // nothing.
            const AppUpdateState current = _providers ? _providers->appUpdate()->state() : AppUpdateState();
            if (current.stage != AppUpdateStage::ready || !current.release || !_context ||
                current.release->version == _lastAnnouncedUpdateVersion) {
                return;
            }
            _lastAnnouncedUpdateVersion = current.release->version;
            AppNotification banner = event_banner_texts::updateReadyBanner(current.release->version);
            banner.onTap = [self = QPointer<AppEventBanners>(this)] {
                if (self) {
                    self->openUpdateAndInstall();
                }
            };
            show(std::move(banner));
        });
    }
}

QCoro::Task<> AppEventBanners::openUpdateAndInstall() {
    if (!_providers) {
        co_return;
    }
    const QPointer<AppEventBanners> self(this);
    const QPointer<AppComposition> providers(_providers);
    co_await providers->router()->openAppUpdateSettings();
    if (!self || !providers) {
        co_return;
    }
    // The install asks first while downloads run (the gate set above).
    co_await providers->appUpdate()->downloadAndInstallUpdate();
}

// The flags are set before the signal, because the waiting gate resumes on it and reads them. An
// answer that comes when nothing is asked has no lasting effect: the next request clears both.
void AppEventBanners::answerInstallConfirmation(bool install) {
    _installConfirmed = install;
    _installAnswered = true;
    emit installConfirmationAnswered();
}

void AppEventBanners::onYtDlpOptionGap() {
    AppNotification notice = event_banner_texts::ytDlpOptionGapBanner(_providers->ytDlpOptionGap()->version());
    const QPointer<AppComposition> providers(_providers);
    notice.onTap = [providers] {
        if (providers) {
            providers->router()->openYtDlpEngineSettings();
        }
    };
    show(std::move(notice));
}

void AppEventBanners::onAuthIssueChanged() {
    if (!_providers || !_context) {
        return;
    }
    const std::optional<YouTubeAuthIssue>& issue = _providers->youTubeAuthIssue()->state();
    if (!issue) {
        return;
    }
    // Copied, since the issue belongs to the notifier and may be cleared before the next frame.
    const QString message = issue->message;
    afterNextFrame([this, message] { showYouTubeAuthIssue(message); });
}

QCoro::Task<> AppEventBanners::showYouTubeAuthIssue(QString message) {
    // An issue that arrives while a dialog is open is dropped, not queued.
    if (_authDialogOpen || !_context || !_providers) {
        co_return;
    }
    const QPointer<AppEventBanners> self(this);
    const QPointer<AppComposition> providers(_providers);
    _authDialogOpen = true;
    emit signInDialogOpenChanged();
    providers->youTubeAuthIssue()->clear();
    _manageAccounts = false;
    _signInAnswered = false;
    emit signInDialogRequested(message);
    if (!_signInAnswered) {
        co_await firstSignal(this, &AppEventBanners::signInDialogAnswered, kNoLimit);
    }
    if (!self) {
        co_return;
    }
    if (_manageAccounts && _context && providers) {
        // The failure is held back until the open flag is reset; if it left directly,
        // _authDialogOpen would stay true and every later issue would be turned away at the top.
        std::exception_ptr failure;
        try {
            co_await providers->router()->showPage(app_pages::cookieManager.toString());
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        if (failure) {
            _authDialogOpen = false;
            emit signInDialogOpenChanged();
            std::rethrow_exception(failure);
        }
        const std::optional<CookieItem> account =
            providers ? providers->cookies()->state().selectedCookie() : std::nullopt;
        if (account && _context) {
            show(AppNotification{account->name() + QStringLiteral(" is active. Retry the YouTube link."),
                                 QStringLiteral("YouTube account connected"),
                                 AppNotificationKind::success,
                                 {},
                                 {}});
        }
    }
    // Reset only here, after the accounts page, so the whole visit counts as the open dialog and
    // no second one appears over it.
    _authDialogOpen = false;
    emit signInDialogOpenChanged();
}

void AppEventBanners::answerSignInDialog(bool manageAccounts) {
    _manageAccounts = manageAccounts;
    _signInAnswered = true;
    emit signInDialogAnswered();
}
