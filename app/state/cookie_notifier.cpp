/*
 * Keeps a snapshot of the cookie store and passes changes on to it. Each change method starts the
 * store's task and hands it to followed(), which waits for it, reads the store again and emits
 * stateChanged. The QML getters read the snapshot, not the store, so they show what was last
 * reloaded.
 */
#include "state/cookie_notifier.h"

#include "services/cookies/cookie_storage_service.h"

#include <QVariantMap>

// _state is filled through _service, so _service has to stay declared before it in the class.
CookieNotifier::CookieNotifier(CookieStorageService& service, QObject* parent)
    : QObject(parent), _service(service), _state(readState()) {}

CookieState CookieNotifier::readState() const {
    return CookieState(_service.getCookies(), _service.selectedCookieId());
}

void CookieNotifier::reload() {
    _state = readState();
    emit stateChanged();
}

QCoro::Task<> CookieNotifier::followed(QCoro::Task<> change) {
    try {
        co_await std::move(change);
    } catch (...) {
        // A failure that left the store as shown emits nothing, so QML bindings are not evaluated
        // again for it.
        if (!(readState() == _state)) {
            reload();
        }
        // Rethrown so that the caller's co_await still ends in the error after a reload.
        throw;
    }
    reload();
}

QCoro::Task<> CookieNotifier::addCookie(const CookieItem& cookie) {
    auto change = _service.addCookie(cookie);
    co_await followed(std::move(change));
}

QCoro::Task<> CookieNotifier::updateCookie(const CookieItem& cookie) {
    auto change = _service.updateCookie(cookie);
    co_await followed(std::move(change));
}

QCoro::Task<> CookieNotifier::deleteCookie(const QString& id) {
    auto change = _service.deleteCookie(id);
    co_await followed(std::move(change));
}

QCoro::Task<> CookieNotifier::selectCookie(const QString& id) {
    auto change = _service.selectCookie(id);
    co_await followed(std::move(change));
}

QCoro::Task<> CookieNotifier::clearSelection() {
    auto change = _service.clearSelection();
    co_await followed(std::move(change));
}

QVariantList CookieNotifier::cookiesForView() const {
    QVariantList result;
    for (const CookieItem& cookie : _state.cookies()) {
        result.append(QVariantMap{
            {QStringLiteral("id"), cookie.id()},
            {QStringLiteral("name"), cookie.name()},
            {QStringLiteral("createdAt"), cookie.createdAt()},
            {QStringLiteral("updatedAt"), cookie.updatedAt()},
        });
    }
    return result;
}

QString CookieNotifier::selectedCookieIdForView() const {
    return _state.selectedCookieId().value_or(QString());
}
