#pragma once

class QQuickWindow;

// Shows the prepared window so that it cannot be seen before it has drawn its first frame (no
// empty or white window): it is mapped fully transparent, activated and focused, and becomes
// opaque once that frame has been swapped onto the screen. Where the window system has no
// window opacity, nothing shows through before the first frame either: the window has no
// background of its own to paint.
void showOnFirstFrame(QQuickWindow& window);
