/*
 * Drives the program's root screen in a real window for tests. The constructor opens the harness
 * and shows the scene, lookups search the items on screen afresh at each call, and a click first
 * scrolls its target into reach. A null lookup result can go straight to click, which reports it
 * as a failure.
 */
#include "home_window.h"
#include "support/await.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

HomeWindow::HomeWindow(QSize size) {
    openHarness();
    showScene(u"AppRouterView { anchors.fill: parent }"_s, size, {.scaffoldBackground = true});
}

HomeWindow::~HomeWindow() {
    closeWindow();
    _harness.reset();
}

QQuickItem* HomeWindow::item(const QString& name) const {
    return find([&](QQuickItem* item) { return item->objectName() == name; }, Shown::onScreen);
}

QQuickItem* HomeWindow::waitFor(const QString& name, int limitMs) const {
    QQuickItem* found = nullptr;
    // Each poll stores its lookup in `found`, so the item returned is the one that ended the wait.
    if (!test_support::waitUntil([&] { return (found = item(name)) != nullptr; }, std::chrono::milliseconds(limitMs))) {
        return nullptr;
    }
    return found;
}

// Matching the source text keeps a lookup valid in whatever language the interface shows.
QQuickItem* HomeWindow::text(const QString& english) const {
    return find([&](QQuickItem* item) { return item->property("english").toString() == english; }, Shown::onScreen);
}

void HomeWindow::reveal(QQuickItem* target) {
    for (QQuickItem* at = target->parentItem(); at; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable")) {
            continue;
        }
        auto* content = at->property("contentItem").value<QQuickItem*>();
        // Both rectangles are in content coordinates, so they compare directly at whatever scroll
        // position.
        const QRectF shown(0, at->property("contentY").toReal(), at->width(), at->height());
        const QRectF place = target->mapRectToItem(content, QRectF(0, 0, target->width(), target->height()));
        // The lower third of a page may lie under the floating navigation bar.
        if (place.top() < shown.top() || place.bottom() > shown.top() + shown.height() * 2 / 3) {
            const qreal most = std::max<qreal>(0, at->property("contentHeight").toReal() - at->height());
            // With a height of 600 and a target at 500 to 540, the bottom passes 400, so contentY
            // becomes 500 - 200 = 300. The clamp stops at either end of the content.
            at->setProperty("contentY", std::clamp<qreal>(place.top() - at->height() / 3, 0, most));
        }
    }
}

void HomeWindow::click(QQuickItem* target) {
    // A null target records a fatal failure and returns from here only; the calling test runs on.
    ASSERT_NE(target, nullptr);
    reveal(target);
    settle();
    PageWindow::click(target);
}
