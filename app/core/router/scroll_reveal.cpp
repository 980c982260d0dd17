/*
 * Brings an item into view by moving the contentY of the nearest scroll view above it in the item
 * tree. The item's top is mapped into the view's content, shifted by the alignment and clamped to
 * the scroll range, then set at once or animated. Scroll views further out stay where they are.
 */
#include "core/router/scroll_reveal.h"

#include <QEasingCurve>
#include <QPropertyAnimation>

#include <algorithm>

namespace {

QQuickItem* enclosingFlickable(QQuickItem* item) {
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->inherits("QQuickFlickable")) {
            return parent;
        }
    }
    return nullptr;
}

double number(const QObject* object, const char* name) {
    return object->property(name).toDouble();
}

}  // namespace

void revealInScrollView(QQuickItem* item, double alignment, std::chrono::milliseconds duration) {
    QQuickItem* flickable = item ? enclosingFlickable(item) : nullptr;
    auto* content = flickable ? flickable->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content) {
        return;
    }
    const double viewport = flickable->height();
    const double top = item->mapToItem(content, QPointF(0, 0)).y();
    // For an item 100 high at 1000 in a view 500 high, alignment 0 wants 1000, 0.5 wants 800 and 1
    // wants 600.
    const double wanted = top - (viewport - item->height()) * alignment;
    const double first = number(flickable, "originY") - number(flickable, "topMargin");
    const double last = number(flickable, "originY") + number(flickable, "contentHeight") +
                        number(flickable, "bottomMargin") - viewport;
    // When the content is shorter than the view, last can fall below first; the inner max keeps
    // the bounds valid and the view rests at first.
    const double target = std::clamp(wanted, first, std::max(first, last));

    // A scroll still running from an earlier reveal gives way to this one.
    for (auto* running : flickable->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (running->propertyName() == "contentY") {
            running->stop();
        }
    }
    if (duration.count() <= 0) {
        flickable->setProperty("contentY", target);
        return;
    }
    auto* animation = new QPropertyAnimation(flickable, "contentY", flickable);
    animation->setDuration(int(duration.count()));
    animation->setEndValue(target);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
