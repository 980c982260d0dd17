// The application's root navigator in a window of its own, the way the program shows it, with
// helpers to find items by name and to click, type and wait as a user would.
#pragma once

#include "page_window.h"

#include <QSize>
#include <QString>

class HomeWindow : private PageWindow {
public:
    // Shows the root navigator at `size`; the interface is mirrored for right-to-left languages.
    explicit HomeWindow(QSize size);
    ~HomeWindow();

    QQuickWindow* window() const { return _window.get(); }
    const QmlHarness& harness() const { return *_harness; }
    // The first visible item of that name (dialogs and popups included), or null.
    QQuickItem* item(const QString& name) const;
    // Waits until a visible item of that name exists and gives it (null after the limit).
    QQuickItem* waitFor(const QString& name, int limitMs = 30000) const;
    // The visible text element that shows `english` (its source text).
    QQuickItem* text(const QString& english) const;
    // Scrolls every scroll view around `target` so that it stands in view, then clicks its middle.
    void click(QQuickItem* target);
    void reveal(QQuickItem* target);
    using PageWindow::settle;
};
