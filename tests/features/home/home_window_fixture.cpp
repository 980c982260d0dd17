#include "home_window.h"

#include "support/qt_printing.h"

#include <QSignalSpy>

#include <algorithm>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool shownOnScreen(QQuickItem* item) {
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() == 0) {
            return false;
        }
    }
    return true;
}

QQuickItem* findShown(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches) {
    if (!root || !root->isVisible()) {
        return nullptr;
    }
    if (matches(root) && shownOnScreen(root)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findShown(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

HomeWindow::HomeWindow(QSize size) {
    _window.reset(qobject_cast<QQuickWindow*>(_harness
                                                  .create(uR"(
Window {
    width: %1; height: %2; visible: true
    color: Theme.scaffoldBackground
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        AppRouterView { anchors.fill: parent }
    }
})"_s.arg(size.width())
                                                              .arg(size.height()))
                                                  .release()));
    EXPECT_NE(_window, nullptr) << _harness.warnings().join(u'\n');
    if (_window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    }
}

HomeWindow::~HomeWindow() {
    _window.reset();
}

QQuickItem* HomeWindow::item(const QString& name) const {
    return _window ? findShown(_window->contentItem(), [&](QQuickItem* item) { return item->objectName() == name; })
                   : nullptr;
}

QQuickItem* HomeWindow::waitFor(const QString& name, int limitMs) const {
    QQuickItem* found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, limitMs)) {
        return nullptr;
    }
    return found;
}

QQuickItem* HomeWindow::text(const QString& english) const {
    return findShown(_window->contentItem(),
                     [&](QQuickItem* item) { return item->property("english").toString() == english; });
}

void HomeWindow::settle() {
    QSignalSpy frames(_window.get(), &QQuickWindow::frameSwapped);
    _window->update();
    if (!frames.wait(2000)) {
        return;  // nothing to draw: the scene is as it is
    }
}

void HomeWindow::reveal(QQuickItem* target) {
    for (QQuickItem* at = target->parentItem(); at; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable")) {
            continue;
        }
        auto* content = at->property("contentItem").value<QQuickItem*>();
        const QRectF shown(0, at->property("contentY").toReal(), at->width(), at->height());
        const QRectF place = target->mapRectToItem(content, QRectF(0, 0, target->width(), target->height()));
        // The lower third of a page may lie under the floating navigation bar.
        if (place.top() < shown.top() || place.bottom() > shown.top() + shown.height() * 2 / 3) {
            const qreal most = std::max<qreal>(0, at->property("contentHeight").toReal() - at->height());
            at->setProperty("contentY", std::clamp<qreal>(place.top() - at->height() / 3, 0, most));
        }
    }
}

void HomeWindow::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    reveal(target);
    settle();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centre.toPoint());
}
