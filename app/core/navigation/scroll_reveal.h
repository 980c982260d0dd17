#pragma once

#include <QQuickItem>

#include <chrono>

// Scrolls every vertical scroll view (Flickable) around `item`, the nearest first, so that the
// item's top lies at `alignment` of each one's free viewport height (0 at the top, 1 with its
// bottom at the bottom), within each view's scroll range: over `duration` with ease-out cubic,
// or at once for a zero duration. Nothing happens to an item outside any scroll view.
void revealInScrollView(QQuickItem* item, double alignment, std::chrono::milliseconds duration);
