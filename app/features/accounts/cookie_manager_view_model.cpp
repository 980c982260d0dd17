/*
 * Connects the account screen to the cookie notifier: it mirrors the notifier's state for QML and
 * runs the switch, import and sign-out actions as coroutines. Import and sign-out emit a request
 * signal, wait for the screen to call the matching answer method, and then change the stored
 * accounts. The screen or the notifier can go away during any wait, so the coroutines hold both in
 * QPointers and test them before further use. Results reach the user through `announce`, while the
 * rows follow the notifier's `stateChanged`.
 */
#include "features/accounts/cookie_manager_view_model.h"

#include "services/cookies/cookie_storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/followed_source.h"
#include "shared/utils/signal_wait.h"
#include "state/cookie_notifier.h"

namespace {

constexpr std::chrono::milliseconds kUntilAnswered{-1};

QString accountFailureText(const std::exception& error) {
    QString text = QString::fromUtf8(error.what());
    // The prefix is 11 characters long, so "Bad state: No account" is shown as "No account".
    return text.startsWith(QLatin1String("Bad state: ")) ? text.mid(11) : text;
}

}  // namespace

CookieManagerViewModel::CookieManagerViewModel(QObject* parent) : QObject(parent) {}

void CookieManagerViewModel::setCookies(CookieNotifier* cookies) {
    const bool switched = followSource(_cookies, cookies, this, [this](CookieNotifier* next) {
        connect(next, &CookieNotifier::stateChanged, this, &CookieManagerViewModel::refresh);
    });
    // Setting the same notifier again neither refreshes nor signals.
    if (!switched) {
        return;
    }
    refresh();
    emit cookiesChanged();
}

void CookieManagerViewModel::refresh() {
    // Without a notifier an empty state clears the rows left from the previous one.
    _accounts.setState(_cookies ? _cookies->state() : CookieState({}, std::nullopt));
    emit stateChanged();
}

int CookieManagerViewModel::count() const {
    return _cookies ? int(_cookies->state().cookies().size()) : 0;
}

int CookieManagerViewModel::limit() const {
    return CookieStorageService::maxAccounts;
}

bool CookieManagerViewModel::hasActiveAccount() const {
    return _cookies && _cookies->state().selectedCookieId().has_value();
}

QString CookieManagerViewModel::robotsStepText() const {
    return QStringLiteral("In the same tab open ") + _links.youTubeWebHost +
           QStringLiteral("/robots.txt, then export only YouTube cookies in Netscape format.");
}

void CookieManagerViewModel::disable() {
    if (_cookies) {
        runSelection(std::nullopt);
    }
}

void CookieManagerViewModel::switchTo(const QString& id) {
    if (_cookies) {
        runSelection(id);
    }
}

// `id` is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait. No id means clearing the selection. Success stays silent, and
// a failure is logged even if the screen has closed.
QCoro::Task<> CookieManagerViewModel::runSelection(std::optional<QString> id) {
    const QPointer<CookieManagerViewModel> self(this);
    const QPointer<CookieNotifier> cookies(_cookies);
    QString failure;
    try {
        if (id) {
            co_await cookies->selectCookie(*id);
        } else {
            co_await cookies->clearSelection();
        }
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not switch the YouTube account"), AppLogger::describe(error));
        failure = accountFailureText(error);
    }
    if (self && !failure.isEmpty()) {
        announce(failure, true);
    }
}

void CookieManagerViewModel::importAccount(const QString& replacingId) {
    runImport(replacingId);
}

// An empty `replacingId` adds an account; any other value refreshes an existing one.
QCoro::Task<> CookieManagerViewModel::runImport(QString replacingId) {
    // A second request while the dialog is open is dropped, as both would share `_imported` and
    // `_importAnswered`.
    if (!_cookies || _importing) {
        co_return;
    }
    const QPointer<CookieManagerViewModel> self(this);
    const QPointer<CookieNotifier> cookies(_cookies);
    const bool refreshing = !replacingId.isEmpty();
    // Only adding counts against the limit, so an account can still be refreshed when the list is
    // full.
    if (!refreshing && count() >= limit()) {
        announce(QStringLiteral("Sign out of an account before adding another one."), true);
        co_return;
    }
    _importing = true;
    _imported.reset();
    // Reset before the request goes out, because a directly connected handler may answer during
    // the emit itself.
    _importAnswered = false;
    emit importDialogRequested(replacingId);
    // An answer given during the emit has already sent its signal, and waiting for it now would
    // never end.
    if (!_importAnswered) {
        co_await firstSignal(this, &CookieManagerViewModel::importDialogAnswered, kUntilAnswered);
    }
    // Checked before any member is touched, since this object may have been destroyed during the
    // wait.
    if (!self) {
        co_return;
    }
    _importing = false;
    // Empties the member as well, so the imported account does not linger here after use.
    const std::optional<CookieItem> account = std::exchange(_imported, std::nullopt);
    if (!account || !cookies) {
        co_return;
    }
    QString failure;
    try {
        if (refreshing) {
            // The new cookies are stored before the account is selected. If selecting fails, the
            // update has already been made and the failure is still announced.
            co_await cookies->updateCookie(*account);
            co_await cookies->selectCookie(account->id());
        } else {
            co_await cookies->addCookie(*account);
        }
    } catch (const std::exception& error) {
        failure = accountFailureText(error);
    }
    if (!self) {
        co_return;  // the screen has closed: no banner
    }
    if (!failure.isEmpty()) {
        announce(failure, true);
        co_return;
    }
    announce(account->name() + (refreshing ? QStringLiteral(" was refreshed and activated.")
                                           : QStringLiteral(" is now the active YouTube account.")),
             false);
}

// A null form means the dialog was cancelled and leaves no result. Result and flag are set before
// the signal, because the waiting coroutine reads them once it resumes.
void CookieManagerViewModel::answerImportDialog(ImportAccountForm* form) {
    _imported = form ? form->result() : std::nullopt;
    _importAnswered = true;
    emit importDialogAnswered();
}

void CookieManagerViewModel::signOut(const QString& id) {
    runSignOut(id);
}

QCoro::Task<> CookieManagerViewModel::runSignOut(QString id) {
    if (!_cookies) {
        co_return;
    }
    // A copy, so the name is still at hand for the final message after the account is deleted.
    const std::optional<CookieItem> account = CookieItem::findById(_cookies->state().cookies(), id);
    if (!account) {
        co_return;
    }
    const QPointer<CookieManagerViewModel> self(this);
    const QPointer<CookieNotifier> cookies(_cookies);
    // Starts as a refusal, so nothing is deleted without an explicit yes.
    _signOutConfirmed = false;
    _signOutAnswered = false;
    emit signOutConfirmationRequested(account->name());
    if (!_signOutAnswered) {
        co_await firstSignal(this, &CookieManagerViewModel::signOutAnswered, kUntilAnswered);
    }
    // The notifier is tested again because it may have gone while the question was open.
    if (!self || !_signOutConfirmed || !cookies) {
        co_return;
    }
    QString failure;
    try {
        co_await cookies->deleteCookie(account->id());
    } catch (const std::exception& error) {
        failure = accountFailureText(error);
    }
    if (!self) {
        co_return;
    }
    if (!failure.isEmpty()) {
        announce(failure, true);
        co_return;
    }
    announce(account->name() + QStringLiteral(" was removed from Tavrane."), false);
}

// As with the import, the answer is stored before the signal that resumes the waiting sign-out.
void CookieManagerViewModel::answerSignOut(bool confirmed) {
    _signOutConfirmed = confirmed;
    _signOutAnswered = true;
    emit signOutAnswered();
}

void CookieManagerViewModel::openSignInPage() {
    openExternal(_links.signIn);
}

void CookieManagerViewModel::openGuide() {
    openExternal(_links.guide);
}

void CookieManagerViewModel::openExternal(const QUrl& address) {
    if (!UrlLauncher::openExternal(address, _openUrl)) {
        announce(QStringLiteral("Could not open the browser."), true);
    }
}

void CookieManagerViewModel::announce(const QString& message, bool error) {
    emit notice(message, error ? QStringLiteral("YouTube account needs attention") : QStringLiteral("YouTube account"),
                error ? AppNotificationKind::error : AppNotificationKind::success);
}
