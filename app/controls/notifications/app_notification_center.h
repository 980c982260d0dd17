#pragma once

#include "controls/notifications/app_notification.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

class AppNotificationBannerState;
class AppNotificationHost;

// Shows one in-app banner at a time, process-wide: a new banner takes the place of the one
// shown, at once and without its exit. The banner appears on the notification host of the area
// that `context` lies in. Screens call it from QML as the singleton `AppNotificationCenter`;
// the application's own event banners call it from C++.
//
// A C++ singleton rather than a QML one: the one slot spans every engine and C++ callers, and
// its timing can be tested without a scene.
class AppNotificationCenter : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppNotificationCenter)
    QML_SINGLETON
public:
    static AppNotificationCenter* instance();
    static AppNotificationCenter* create(QQmlEngine*, QJSEngine*);

    // Does nothing when no host encloses `context` (a banner already shown stays).
    void show(QQuickItem* context, AppNotification notification);
    // The same for QML: `context` is an item or a popup; `onTap` is a function or nothing; a
    // `persistent` banner stays until it is closed or replaced.
    Q_INVOKABLE void show(QObject* context, const QString& message, const QString& title,
                          AppNotificationKindEnum::AppNotificationKind kind = AppNotificationKind::info,
                          const QString& actionLabel = {}, const QJSValue& onTap = {}, bool persistent = false);

    // The host banners from `context` appear on: `context` itself when it is one, else the
    // nearest one found going up its parents, each searched among its own children (a host
    // lies beside the content it covers). Inside a popup (dialog, sheet) the way up continues
    // from the item the popup was declared in.
    static AppNotificationHost* hostFor(QQuickItem* context);

    // The banner shown now; null when none.
    QQuickItem* shownBanner() const { return _shownBanner; }
    // Tests shorten the display durations by this factor; the program keeps 1.
    void setDisplayTimeScale(double scale) { _displayTimeScale = scale; }

private:
    AppNotificationCenter() = default;
    void removeShownBanner();

    QPointer<QQuickItem> _shownBanner;
    QPointer<AppNotificationBannerState> _shownState;
    double _displayTimeScale = 1.0;
};
