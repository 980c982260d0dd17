/*
 * Reads a scroll view's geometry through its properties by name and moves its content by writing
 * contentX or contentY. The range worked out from origin, margins and content size decides both
 * whether an axis scrolls and where a requested position is clamped. A move first stops running
 * animations of the same property, then sets the position or starts a new animation.
 */
#include "core/navigation/flickable_scrolling.h"

#include <QEasingCurve>
#include <QPropertyAnimation>

#include <algorithm>

namespace {

double number(const QObject* object, const char* name) {
    return object->property(name).toDouble();
}

const char* positionProperty(ScrollAxis axis) {
    return axis == ScrollAxis::vertical ? "contentY" : "contentX";
}

}  // namespace

ScrollRange scrollRangeOf(const QQuickItem* flickable, ScrollAxis axis) {
    const bool vertical = axis == ScrollAxis::vertical;
    const double origin = number(flickable, vertical ? "originY" : "originX");
    const double first = origin - number(flickable, vertical ? "topMargin" : "leftMargin");
    // With origin 0, no margins and a view 400 high, content of 1000 gives 600; content of 300
    // gives -100, below first.
    const double last = origin + number(flickable, vertical ? "contentHeight" : "contentWidth") +
                        number(flickable, vertical ? "bottomMargin" : "rightMargin") -
                        (vertical ? flickable->height() : flickable->width());
    return {first, last};
}

double scrollPositionOf(const QQuickItem* flickable, ScrollAxis axis) {
    return number(flickable, positionProperty(axis));
}

bool scrollsAlong(const QQuickItem* flickable, ScrollAxis axis) {
    // Flickable.HorizontalFlick is 1 and Flickable.VerticalFlick 2: such a view never moves its
    // content the other way.
    const int direction = flickable->property("flickableDirection").toInt();
    if (direction == (axis == ScrollAxis::vertical ? 1 : 2)) {
        return false;
    }
    const ScrollRange range = scrollRangeOf(flickable, axis);
    // Half a pixel of rounding.
    return range.last > range.first + 0.5;
}

void scrollFlickableTo(QQuickItem* flickable, ScrollAxis axis, double position, std::chrono::milliseconds duration) {
    const ScrollRange range = scrollRangeOf(flickable, axis);
    // std::clamp needs an upper bound not below the lower one; content that fits the view is thus
    // pinned to first.
    const double target = std::clamp(position, range.first, std::max(range.first, range.last));
    const char* property = positionProperty(axis);
    for (auto* running : flickable->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (running->propertyName() == property) {
            running->stop();
        }
    }
    if (duration.count() <= 0) {
        flickable->setProperty(property, target);
        return;
    }
    // The view is the parent, which lets a later call find this animation among its direct
    // children.
    auto* animation = new QPropertyAnimation(flickable, property, flickable);
    animation->setDuration(int(duration.count()));
    animation->setEndValue(target);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
