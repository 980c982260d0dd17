#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "features/accounts/account_list_model.h"
#include "features/accounts/import_account_form.h"
#include "features/accounts/youtube_account_links.h"
#include "platform/url_launcher.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "state/cookie_notifier.h"

// The YouTube accounts screen: the saved accounts (three at most, one of them active), importing
// a new one or refreshing one from an exported cookie file, switching, signing out, turning the
// active account off, and the two help pages in the browser. Every change goes through the
// account holder; the screen shows its state. Outcomes are told through `notify`, which the
// page shows as banners.
class CookieManagerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CookieNotifier* cookies READ cookies WRITE setCookies NOTIFY cookiesChanged)
    Q_PROPERTY(AccountListModel* accounts READ accounts CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(int limit READ limit CONSTANT)
    Q_PROPERTY(bool canImport READ canImport NOTIFY stateChanged)
    Q_PROPERTY(bool hasActiveAccount READ hasActiveAccount NOTIFY stateChanged)
    Q_PROPERTY(QString robotsStepText READ robotsStepText CONSTANT)

public:
    using UrlOpener = UrlLauncher::Opener;

    explicit CookieManagerViewModel(QObject* parent = nullptr);

    CookieNotifier* cookies() const { return _cookies; }
    void setCookies(CookieNotifier* cookies);
    AccountListModel* accounts() { return &_accounts; }
    int count() const;
    int limit() const;
    bool canImport() const { return count() < limit(); }
    bool hasActiveAccount() const;
    QString robotsStepText() const;

    // Tests: the outside addresses, and what opens them (the desktop's URL handler otherwise).
    void setLinks(YouTubeAccountLinks links) { _links = std::move(links); }
    void setUrlOpener(UrlOpener opener) { _openUrl = std::move(opener); }

    // Makes every account inactive: downloads are anonymous again.
    Q_INVOKABLE void disable();
    Q_INVOKABLE void switchTo(const QString& id);
    // Asks for the import dialog (for a new account when `replacingId` is empty) and stores what
    // it gives.
    Q_INVOKABLE void importAccount(const QString& replacingId = {});
    // The import dialog's answer: the accepted form, or null when it was cancelled or dismissed.
    Q_INVOKABLE void answerImportDialog(ImportAccountForm* form);
    // Asks to confirm, then removes the account.
    Q_INVOKABLE void signOut(const QString& id);
    Q_INVOKABLE void answerSignOut(bool confirmed);
    Q_INVOKABLE void openSignInPage();
    Q_INVOKABLE void openGuide();

    QCoro::Task<> runImport(QString replacingId);
    QCoro::Task<> runSignOut(QString id);
    // Selects the account (none: no account) and tells a failure.
    QCoro::Task<> runSelection(std::optional<QString> id);

signals:
    void cookiesChanged();
    void stateChanged();
    // The page opens the import dialog (refreshing the account `replacingId` when not empty)
    // and answers with `answerImportDialog`.
    void importDialogRequested(const QString& replacingId);
    void importDialogAnswered();
    // The page asks "Sign out `name`?" and answers with `answerSignOut`.
    void signOutConfirmationRequested(const QString& name);
    void signOutAnswered();
    // One outcome to show: title "YouTube account", or "YouTube account needs attention" for a
    // failure.
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    void announce(const QString& message, bool error);
    void refresh();
    void openExternal(const QUrl& address);

    QPointer<CookieNotifier> _cookies;
    AccountListModel _accounts;
    YouTubeAccountLinks _links = YouTubeAccountLinks::configured();
    UrlOpener _openUrl;
    std::optional<CookieItem> _imported;
    bool _signOutConfirmed = false;
    bool _importing = false;
    // Answers given while the request was still being told (a test answering at once).
    bool _importAnswered = false;
    bool _signOutAnswered = false;
};
