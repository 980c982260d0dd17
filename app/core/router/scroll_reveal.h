#pragma once

#include <QQuickItem>

#include <chrono>

// Scrolls the scroll view (Flickable) nearest around `item` so that the item's top lies at
// `alignment` of the free viewport height (0 at the top, 1 with its bottom at the bottom),
// within the view's scroll range: over `duration` with ease-out cubic, or at once for a zero
// duration. Nothing happens to an item outside any scroll view.
void revealInScrollView(QQuickItem* item, double alignment, std::chrono::milliseconds duration);
