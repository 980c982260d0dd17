#pragma once

#include <QQuickItem>

#include <chrono>

// One of the two ways a scroll view (a Flickable, a ListView) moves its content.
enum class ScrollAxis { horizontal, vertical };

// The content positions (contentX or contentY) a scroll view can rest at along `axis`, its
// margins and origin reckoned with; `last` lies below `first` when the content fits the view.
struct ScrollRange {
    double first = 0;
    double last = 0;
};
ScrollRange scrollRangeOf(const QQuickItem* flickable, ScrollAxis axis);

// The content position of `flickable` along `axis` now.
double scrollPositionOf(const QQuickItem* flickable, ScrollAxis axis);

// Whether the user can scroll `flickable` along `axis`: its direction allows it and its content
// is larger than its view.
bool scrollsAlong(const QQuickItem* flickable, ScrollAxis axis);

// Scrolls `flickable` along `axis` to `position`, kept within its range: over `duration` with
// ease-out cubic, or at once for a zero duration. A scroll along that axis still running from
// an earlier call gives way.
void scrollFlickableTo(QQuickItem* flickable, ScrollAxis axis, double position, std::chrono::milliseconds duration);
