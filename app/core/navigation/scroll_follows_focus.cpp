#include "core/navigation/scroll_follows_focus.h"

#include "core/navigation/flickable_scrolling.h"

#include <QtQuick/private/qquickitem_p.h>
#include <QGuiApplication>
#include <QRectF>

#include <optional>

using namespace std::chrono_literals;

namespace {

// The room kept between a revealed item and the edge of the view.
constexpr double room = 16;

QRectF sceneAreaOf(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The part of `focused` the user looks at, in the coordinates of `content`: the item, narrowed by
// every scroll view between the two to what that view shows of it (to the whole view when it
// shows none of it now: the inner view brings its own part in). None when the item does not lie
// in `content`.
std::optional<QRectF> shownPartIn(const QQuickItem* focused, const QQuickItem* content) {
    QRectF part = sceneAreaOf(focused);
    for (const QQuickItem* up = focused->parentItem(); up; up = up->parentItem()) {
        if (up == content) {
            return content->mapRectFromScene(part);
        }
        if (up->inherits("QQuickFlickable")) {
            const QRectF view = sceneAreaOf(up);
            const QRectF seen = part & view;
            part = seen.isEmpty() ? view : seen;
        }
    }
    return std::nullopt;
}

// Where a view's content must rest along one axis so that the stretch from `start` to `end`
// (content coordinates) lies, with room around it, in what the view shows along that axis: from
// `position` over `shown`. None when it already does. A stretch longer than what is shown gets
// its start in view: its end when the axis runs from its end (right to left).
std::optional<double> positionShowing(double start, double end, double position, double shown, bool fromEnd) {
    const double wantedStart = start - room;
    const double wantedEnd = end + room;
    if (wantedEnd - wantedStart > shown) {
        return fromEnd ? wantedEnd - shown : wantedStart;
    }
    if (wantedStart < position) {
        return wantedStart;
    }
    if (wantedEnd > position + shown) {
        return wantedEnd - shown;
    }
    return std::nullopt;
}

}  // namespace

ScrollFollowsFocusAttached::ScrollFollowsFocusAttached(QObject* parent) : QObject(parent) {
    if (QQuickItem* item = view()) {
        connect(item, &QQuickItem::windowChanged, this, &ScrollFollowsFocusAttached::watchWindow);
    }
}

void ScrollFollowsFocusAttached::setEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    watchWindow();
    emit enabledChanged();
}

void ScrollFollowsFocusAttached::setBottomInset(double inset) {
    if (inset == _bottomInset) {
        return;
    }
    _bottomInset = inset;
    emit bottomInsetChanged();
}

void ScrollFollowsFocusAttached::watchWindow() {
    QQuickWindow* window = _enabled && view() ? view()->window() : nullptr;
    if (window == _window) {
        return;
    }
    disconnect(_focusMoves);
    disconnect(_nextFrame);
    _window = window;
    if (window) {
        _focusMoves =
            connect(window, &QQuickWindow::activeFocusItemChanged, this, &ScrollFollowsFocusAttached::focusMoved);
    }
}

void ScrollFollowsFocusAttached::focusMoved() {
    // A press puts the keyboard where the pointer is: moving the view would move the pressed
    // control away under it.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        disconnect(_nextFrame);
        return;
    }
    reveal(_window->activeFocusItem());
    // The places of a page just made, and of layouts the move changed, are laid out before the
    // next frame: the item is brought in again then, from where it has come to stand.
    if (!_nextFrame) {
        _nextFrame = connect(_window, &QQuickWindow::afterAnimating, this, [this] {
            disconnect(_nextFrame);
            reveal(_window->activeFocusItem());
        });
    }
}

void ScrollFollowsFocusAttached::reveal(QQuickItem* focused) {
    QQuickItem* flickable = view();
    if (!focused || !flickable || !flickable->isVisible()) {
        return;
    }
    const auto* content = flickable->property("contentItem").value<QQuickItem*>();
    const std::optional<QRectF> part = content ? shownPartIn(focused, content) : std::nullopt;
    if (!part) {
        return;
    }
    for (const ScrollAxis axis : {ScrollAxis::vertical, ScrollAxis::horizontal}) {
        if (!scrollsAlong(flickable, axis)) {
            continue;
        }
        const bool vertical = axis == ScrollAxis::vertical;
        const bool fromEnd = !vertical && QQuickItemPrivate::get(flickable)->effectiveLayoutMirror;
        const std::optional<double> position =
            positionShowing(vertical ? part->top() : part->left(), vertical ? part->bottom() : part->right(),
                            scrollPositionOf(flickable, axis),
                            vertical ? flickable->height() - _bottomInset : flickable->width(), fromEnd);
        if (position) {
            scrollFlickableTo(flickable, axis, *position, 0ms);
        }
    }
}

ScrollFollowsFocusAttached* ScrollFollowsFocus::qmlAttachedProperties(QObject* object) {
    return new ScrollFollowsFocusAttached(object);
}
