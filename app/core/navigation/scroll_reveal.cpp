#include "core/navigation/scroll_reveal.h"

#include <QEasingCurve>
#include <QList>
#include <QPropertyAnimation>

#include <algorithm>
#include <utility>

namespace {

double number(const QObject* object, const char* name) {
    return object->property(name).toDouble();
}

// The scroll views around `item` that scroll vertically, nearest first.
QList<QQuickItem*> enclosingVerticalFlickables(QQuickItem* item) {
    QList<QQuickItem*> flickables;
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        // Flickable.HorizontalFlick is 1: such a view never moves its content up or down.
        if (parent->inherits("QQuickFlickable") && parent->property("flickableDirection").toInt() != 1) {
            flickables << parent;
        }
    }
    return flickables;
}

// Scrolls `flickable` to `contentY` over `duration`, or at once; a scroll still running from an
// earlier reveal gives way.
void scrollTo(QQuickItem* flickable, double contentY, std::chrono::milliseconds duration) {
    for (auto* running : flickable->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (running->propertyName() == "contentY") {
            running->stop();
        }
    }
    if (duration.count() <= 0) {
        flickable->setProperty("contentY", contentY);
        return;
    }
    auto* animation = new QPropertyAnimation(flickable, "contentY", flickable);
    animation->setDuration(int(duration.count()));
    animation->setEndValue(contentY);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

void revealInScrollView(QQuickItem* item, double alignment, std::chrono::milliseconds duration) {
    if (!item) {
        return;
    }
    // From the nearest view outwards, each brings the item to the alignment within itself; an
    // outer view reckons with where the inner ones are taking it, not where it lies now. Every
    // target is worked out before any view moves.
    QList<std::pair<QQuickItem*, double>> targets;
    double innerShift = 0;
    for (QQuickItem* flickable : enclosingVerticalFlickables(item)) {
        auto* content = flickable->property("contentItem").value<QQuickItem*>();
        if (!content) {
            continue;
        }
        const double viewport = flickable->height();
        const double top = item->mapToItem(content, QPointF(0, 0)).y() - innerShift;
        const double wanted = top - (viewport - item->height()) * alignment;
        const double first = number(flickable, "originY") - number(flickable, "topMargin");
        const double last = number(flickable, "originY") + number(flickable, "contentHeight") +
                            number(flickable, "bottomMargin") - viewport;
        const double target = std::clamp(wanted, first, std::max(first, last));
        innerShift += target - number(flickable, "contentY");
        targets.append({flickable, target});
    }
    for (const auto& [flickable, target] : targets) {
        scrollTo(flickable, target, duration);
    }
}
