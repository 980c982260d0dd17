#pragma once

#include "state/cookie_state.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include <qcoro/qcorotask.h>

class CookieStorageService;

// The screens' view of the stored accounts. Every change goes through the account store and is
// followed by a fresh state (one `stateChanged`). A failed change hands the error to the caller;
// the state then changes only when the store does not hold what it shows (a removal whose cookies
// were deleted though the list could not be written: that account is gone). The list shown to
// QML never carries the cookie texts.
class CookieNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once for the run by the composition root")
    Q_PROPERTY(QVariantList cookies READ cookiesForView NOTIFY stateChanged)
    Q_PROPERTY(QString selectedCookieId READ selectedCookieIdForView NOTIFY stateChanged)

public:
    explicit CookieNotifier(CookieStorageService& service, QObject* parent = nullptr);

    const CookieState& state() const { return _state; }

    QCoro::Task<> addCookie(const CookieItem& cookie);
    QCoro::Task<> updateCookie(const CookieItem& cookie);
    QCoro::Task<> deleteCookie(const QString& id);
    QCoro::Task<> selectCookie(const QString& id);
    QCoro::Task<> clearSelection();

    QVariantList cookiesForView() const;
    QString selectedCookieIdForView() const;

signals:
    void stateChanged();

private:
    CookieState readState() const;
    void reload();
    // Awaits `change` of the store, then shows what the store holds (see the class comment).
    QCoro::Task<> followed(QCoro::Task<> change);

    CookieStorageService& _service;
    CookieState _state;
};
