#include "state/cookie_notifier.h"

#include "services/cookies/cookie_storage_service.h"

#include <QVariantMap>

CookieNotifier::CookieNotifier(CookieStorageService& service, QObject* parent)
    : QObject(parent), _service(service), _state(readState()) {}

CookieState CookieNotifier::readState() const {
    return CookieState(_service.getCookies(), _service.selectedCookieId());
}

void CookieNotifier::reload() {
    _state = readState();
    emit stateChanged();
}

QCoro::Task<> CookieNotifier::addCookie(const CookieItem& cookie) {
    co_await _service.addCookie(cookie);
    reload();
}

QCoro::Task<> CookieNotifier::updateCookie(const CookieItem& cookie) {
    co_await _service.updateCookie(cookie);
    reload();
}

QCoro::Task<> CookieNotifier::deleteCookie(const QString& id) {
    co_await _service.deleteCookie(id);
    reload();
}

QCoro::Task<> CookieNotifier::selectCookie(const QString& id) {
    co_await _service.selectCookie(id);
    reload();
}

QCoro::Task<> CookieNotifier::clearSelection() {
    co_await _service.clearSelection();
    reload();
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
