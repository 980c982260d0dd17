#include "page_window.h"

#include "core/theme/theme_controller.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool noTransparentAncestor(QQuickItem* item) {
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->opacity() == 0) {
            return false;
        }
    }
    return true;
}

bool isShown(QQuickItem* item, PageWindow::Shown shown) {
    switch (shown) {
    case PageWindow::Shown::any:
        return true;
    case PageWindow::Shown::visible:
        return item->isVisible();
    case PageWindow::Shown::onScreen:
        return item->isVisible() && noTransparentAncestor(item);
    }
    return false;
}

}  // namespace

QQuickItem* PageWindow::findIn(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches, Shown shown) {
    if (!root) {
        return nullptr;
    }
    if (matches(root) && isShown(root, shown)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findIn(child, matches, shown)) {
            return found;
        }
    }
    return nullptr;
}

void PageWindow::openHarness() {
    _harness = std::make_unique<QmlHarness>();
}

QQuickWindow* PageWindow::showScene(const QString& scene, QSize size, PageFrame frame) {
    const QString color = frame.scaffoldBackground ? u"\n    color: Theme.scaffoldBackground"_s : QString();
    // Mirrored as the application's window is: on the window, so that its dialogs and sheets
    // follow too.
    const QString mirroring = frame.mirrored
        ? u"\n    LayoutMirroring.enabled: Localization.isRtl\n    LayoutMirroring.childrenInherit: true"_s
        : QString();
    const QString body = u"\n    "_s + scene;
    _window.reset(qobject_cast<QQuickWindow*>(
        _harness->create(u"Window {\n    width: %1; height: %2; visible: true%3%4%5\n}"_s.arg(size.width())
                             .arg(size.height())
                             .arg(color, mirroring, body))
            .release()));
    EXPECT_NE(_window, nullptr) << _harness->warnings().join(u'\n');
    if (_window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    }
    return _window.get();
}

void PageWindow::closeHarness() {
    _window.reset();
    if (_harness) {
        EXPECT_TRUE(_harness->warnings().isEmpty()) << _harness->warnings().join(u'\n');
    }
    _harness.reset();
}

QQuickItem* PageWindow::find(const std::function<bool(QQuickItem*)>& matches, Shown shown) const {
    return _window ? findIn(_window->contentItem(), matches, shown) : nullptr;
}

QQuickItem* PageWindow::item(const QString& objectName) const {
    return find([&](QQuickItem* candidate) { return candidate->objectName() == objectName; });
}

QQuickItem* PageWindow::text(const QString& english) const {
    return find([&](QQuickItem* candidate) { return candidate->property("english").toString() == english; });
}

void PageWindow::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, middle.toPoint());
}

void PageWindow::type(const QString& text) {
    for (const QChar character : text) {
        QTest::keyClick(_window.get(), character.toLatin1());
    }
}

void PageWindow::settle() {
    QSignalSpy frames(_window.get(), &QQuickWindow::frameSwapped);
    _window->update();
    EXPECT_TRUE(frames.wait(5000)) << "the window drew no frame";
}

QImage PageWindow::saveShot(const QString& name) {
    return saveShot(_window.get(), name);
}

QImage PageWindow::saveShot(QQuickWindow* window, const QString& name) {
    const QString folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
    EXPECT_TRUE(QDir().mkpath(folder));
    // The pointer rests outside the page, so nothing shows a hover tint.
    QTest::mouseMove(window, QPoint(window->width() - 1, window->height() - 1));
    QTest::qWait(300);
    QImage image = window->grabWindow();
    EXPECT_FALSE(image.isNull()) << name;
    const QString path = u"%1/%2.png"_s.arg(folder, name);
    EXPECT_TRUE(image.save(path)) << path;
    return image;
}

QColor PageWindow::pixelAt(const QImage& picture, QPointF at) {
    return picture.pixelColor((at * picture.devicePixelRatio()).toPoint());
}

void PageWindow::expectPage(const QImage& picture, const QString& name) {
    EXPECT_EQ(pixelAt(picture, QPointF(2, 2)).rgb(), ThemeController::instance()->scaffoldBackground().rgb()) << name;
}

void PageWindow::expectCovered(const QImage& picture, QQuickItem* inside, const QString& name) {
    ASSERT_NE(inside, nullptr) << name;
    const QColor dimmed = pixelAt(picture, QPointF(2, 2));
    EXPECT_NE(dimmed.rgb(), ThemeController::instance()->scaffoldBackground().rgb()) << "not dimmed: " << name;
    const QRectF area = inside->mapRectToScene(inside->boundingRect());
    const QRectF window(QPointF(0, 0), QSizeF(picture.size()) / picture.devicePixelRatio());
    EXPECT_TRUE(inside->isVisible() && window.contains(area)) << name << " lies outside the window";
    EXPECT_NE(pixelAt(picture, area.center()).rgb(), dimmed.rgb()) << "the dialog is not drawn: " << name;
}
