#include "controls/notifications/app_notification_center.h"

#include "controls/notifications/app_notification_banner_state.h"
#include "controls/notifications/app_notification_host.h"

#include <QAccessible>

#include <cmath>

namespace {

// Takes a banner out of its area now; it is deleted once the event that led here has finished.
void disposeBanner(QQuickItem* banner) {
    if (!banner) {
        return;
    }
    banner->setVisible(false);
    banner->setParentItem(nullptr);
    banner->deleteLater();
}

// The item that owns `object`: the nearest item among its QObject parents. A popup (dialog,
// sheet) declared in a page is owned by that page.
QQuickItem* owningItem(QObject* object) {
    for (QObject* owner = object ? object->parent() : nullptr; owner; owner = owner->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(owner)) {
            return item;
        }
    }
    return nullptr;
}

// The next item up from `item`: its visual parent, except that what a popup shows lies on the
// window's overlay, away from the page; it leads back to the item that owns the popup.
QQuickItem* nextItemUp(QQuickItem* item) {
    QObject* owner = item->parent();
    if (owner && !qobject_cast<QQuickItem*>(owner) && owner->inherits("QQuickPopup")) {
        return owningItem(owner);
    }
    return item->parentItem();
}

QQuickItem* notificationAnchor(QObject* context) {
    if (auto* item = qobject_cast<QQuickItem*>(context)) {
        return item;
    }
    return owningItem(context);
}

std::function<void()> scriptAction(const QJSValue& onTap) {
    if (!onTap.isCallable()) {
        return {};
    }
    return [onTap]() mutable {
        // A failing action is the action's own failure; the banner is already closed.
        const QJSValue result = onTap.call();
        if (result.isError()) {
            qWarning().noquote() << "A banner's action failed:" << result.toString();
        }
    };
}

}  // namespace

AppNotificationCenter* AppNotificationCenter::instance() {
    static AppNotificationCenter* center = new AppNotificationCenter();
    return center;
}

AppNotificationCenter* AppNotificationCenter::create(QQmlEngine*, QJSEngine*) {
    AppNotificationCenter* center = instance();
    QJSEngine::setObjectOwnership(center, QJSEngine::CppOwnership);
    return center;
}

AppNotificationHost* AppNotificationCenter::hostFor(QQuickItem* context) {
    for (QQuickItem* item = context; item; item = nextItemUp(item)) {
        if (auto* host = qobject_cast<AppNotificationHost*>(item)) {
            return host;
        }
        const QList<QQuickItem*> children = item->childItems();
        // The last child lies on top.
        for (auto child = children.crbegin(); child != children.crend(); ++child) {
            if (auto* host = qobject_cast<AppNotificationHost*>(*child)) {
                return host;
            }
        }
    }
    return nullptr;
}

void AppNotificationCenter::show(QQuickItem* context, AppNotification notification) {
    AppNotificationHost* host = hostFor(context);
    if (!host) {
        return;
    }
    const auto displayDuration = std::chrono::milliseconds(
        std::llround(double(appNotificationDisplayDuration(notification.kind).count()) * _displayTimeScale));
    auto* state = new AppNotificationBannerState(std::move(notification), displayDuration, host);
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    QQuickItem* banner = host->createBanner(state);
    if (!banner) {
        // The banner on screen stays: the user is never left with neither.
        delete state;
        return;
    }
    removeShownBanner();
    state->setParent(banner);
    const QPointer<QQuickItem> shown(banner);
    state->setRemoval([this, shown] {
        // A newer banner keeps its place.
        if (_shownBanner == shown) {
            _shownBanner = nullptr;
            _shownState = nullptr;
        }
        disposeBanner(shown);
    });
    _shownBanner = banner;
    _shownState = state;
    state->start();
    // Assistive technology reads the new banner out (its title and message).
    QAccessibleEvent announcement(banner, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
}

void AppNotificationCenter::show(QObject* context, const QString& message, const QString& title,
                                 AppNotificationKindEnum::AppNotificationKind kind, const QString& actionLabel,
                                 const QJSValue& onTap, bool persistent) {
    show(notificationAnchor(context),
         AppNotification{message, title, kind, actionLabel, scriptAction(onTap), persistent});
}

void AppNotificationCenter::removeShownBanner() {
    if (_shownState) {
        _shownState->cancel();
    }
    disposeBanner(_shownBanner);
    _shownBanner = nullptr;
    _shownState = nullptr;
}
