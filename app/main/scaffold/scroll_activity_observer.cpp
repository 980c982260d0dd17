/*
 * Watches scrolling gestures over its content and reports them as signals while letting the events
 * travel on. Pointer events arrive through the filter on child items, wheel events through a
 * filter on the whole window. Because the window sees wheels everywhere, a hit test first decides
 * whether this item is the one under the cursor.
 */
#include "main/scaffold/scroll_activity_observer.h"

#include <QPointerEvent>
#include <QWheelEvent>

#include <algorithm>

ScrollActivityObserver::ScrollActivityObserver(QQuickItem* parent) : QQuickItem(parent) {
    // Without this, childMouseEventFilter would not be called for presses that land on children.
    setFiltersChildMouseEvents(true);
}

bool ScrollActivityObserver::childMouseEventFilter(QQuickItem*, QEvent* event) {
    observePointer(event);
    // Returning true would take the event away from the child it was meant for.
    return false;
}

bool ScrollActivityObserver::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched == _watchedWindow) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QQuickItem* root = _watchedWindow->contentItem();
        if (root && hitAt(root, wheel->position()) == Hit::observer) {
            observeWheel(wheel);
        }
    }
    return false;
}

void ScrollActivityObserver::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) {
        // The filter moves with the item from window to window; left on the old one, it would keep
        // delivering that window's events here. The new window is null when the item leaves the
        // scene.
        if (_watchedWindow) {
            _watchedWindow->removeEventFilter(this);
        }
        _watchedWindow = data.window;
        if (_watchedWindow) {
            _watchedWindow->installEventFilter(this);
        }
    }
    QQuickItem::itemChange(change, data);
}

ScrollActivityObserver::Hit ScrollActivityObserver::hitAt(const QQuickItem* item, QPointF scenePosition) const {
    if (!item->isVisible()) {
        return Hit::nothing;
    }
    const bool inside = item->contains(item->mapFromScene(scenePosition));
    // The search stops here without looking at children, so a wheel over anything inside this
    // item's bounds counts as its own.
    if (item == this) {
        return inside ? Hit::observer : Hit::nothing;
    }
    // A clipping item hides children outside its bounds; without clipping they can still be hit
    // there, so the search continues.
    if (item->clip() && !inside) {
        return Hit::nothing;
    }
    QList<QQuickItem*> children = item->childItems();
    // Sorted by z and then walked backwards, the children come topmost first. The stable sort
    // keeps siblings of equal z in their order, so the later one is tried first, as it is painted
    // on top.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (const Hit hit = hitAt(*child, scenePosition); hit != Hit::nothing) {
            return hit;
        }
    }
    // An item that takes no buttons or touches lets the search go on beneath it, while one that
    // does, such as a panel lying over the page, ends it and keeps the wheel from counting.
    const bool takesPointers = item->acceptedMouseButtons() != Qt::NoButton || item->acceptTouchEvents();
    return inside && takesPointers ? Hit::other : Hit::nothing;
}

double ScrollActivityObserver::pointerY(QEvent* event) const {
    // In this item's own coordinates, so that the interface's scale does not count.
    return mapFromScene(static_cast<QPointerEvent*>(event)->points().constFirst().scenePosition()).y();
}

void ScrollActivityObserver::observePointer(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: _lastPointerY = pointerY(event); break;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate: {
        const double y = pointerY(event);
        // The first position only sets the baseline; later ones report the step since the previous
        // event, so moving from 200 to 194 emits -6.
        if (_lastPointerY && y != *_lastPointerY) {
            emit pointerMoved(y - *_lastPointerY);
        }
        _lastPointerY = y;
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    // Forgetting the position keeps the next gesture from reporting the jump between two separate
    // touches.
    case QEvent::TouchCancel: _lastPointerY.reset(); break;
    default: break;
    }
}

void ScrollActivityObserver::observeWheel(const QWheelEvent* event) {
    // Touchpads report pixels, wheels angles; only the direction matters here. Qt's deltas are
    // positive towards the start of the content.
    const double delta = event->pixelDelta().y() != 0 ? event->pixelDelta().y() : event->angleDelta().y();
    // A purely sideways scroll has no vertical part and is not reported. A wheel step of -120 goes
    // out as 120, towards the end of the content.
    if (delta != 0) {
        emit wheelScrolled(-delta);
    }
}
