#include "core/navigation/scroll_reveal.h"

#include "core/navigation/flickable_scrolling.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace {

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
        const ScrollRange range = scrollRangeOf(flickable, ScrollAxis::vertical);
        const double target = std::clamp(wanted, range.first, std::max(range.first, range.last));
        innerShift += target - scrollPositionOf(flickable, ScrollAxis::vertical);
        targets.append({flickable, target});
    }
    for (const auto& [flickable, target] : targets) {
        scrollFlickableTo(flickable, ScrollAxis::vertical, target, duration);
    }
}
