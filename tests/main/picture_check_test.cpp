// The checks of what a picture shows, on a real X server (Xvfb): a screen in its place passes
// PageWindow::showsContent, and the same screen with its content moved out of the window, or
// covered by a plain fill, fails it; texts that show whole pass PageWindow::showsTextsWhole, and
// an elided, cut, broken inside a word, overlapping text or one that runs past the surface it is
// drawn on fails it.

#include "page_window.h"
#include "qml_harness.h"
#include "screen_look.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "support/qt_waits.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class PictureCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        applyScreenLook(AppThemeMode::light, AppLocaleOption::english, AppThemeColor::violet, stillPictures());
    }
    void TearDown() override {
        _window.reset();
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n').toStdString();
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        ThemeController::instance()->setInputs({});
    }

    // The screen shown when the local data cannot be opened, filling a window of the program's
    // size: a page with a title, a detail, a path and a button.
    QQuickItem* showFailureSurface() {
        _window.reset(qobject_cast<QQuickWindow*>(_harness
                                                      .create(uR"(
Window {
    width: 1280; height: 800; visible: true; color: Theme.scaffoldBackground
    StartupFailureSurface {
        objectName: "surface"
        anchors.fill: parent
        what: "its preference store"; detail: "The preference file is a folder"
        logFilePath: "/home/someone/.local/share/Tavrane/logs/tavrane.log"
    }
})"_s)
                                                      .release()));
        EXPECT_NE(_window, nullptr) << _harness.warnings().join(u'\n').toStdString();
        if (!_window) {
            return nullptr;
        }
        EXPECT_TRUE(test_support::waitForExposed(_window.get()));
        return PageWindow::findIn(_window->contentItem(),
                                  [](QQuickItem* item) { return item->objectName() == u"surface"_s; });
    }

    // Runs `script` on `item`, in its own QML context, and waits for the frame that shows it.
    void change(QQuickItem* item, const QString& script) {
        QQmlExpression expression(qmlContext(item), item, script);
        expression.evaluate();
        ASSERT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        QTest::qWait(100);
    }

    QImage picture(const QString& name) { return PageWindow::saveShot(_window.get(), u"picture-check-"_s + name); }

    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
};

TEST_F(PictureCheck, AScreenInItsPlacePasses) {
    ASSERT_NE(showFailureSurface(), nullptr);
    EXPECT_TRUE(PageWindow::showsContent(picture(u"in-place"_s), _window->contentItem()));
}

TEST_F(PictureCheck, AScreenWhoseContentWasMovedOutOfTheWindowFails) {
    QQuickItem* surface = showFailureSurface();
    ASSERT_NE(surface, nullptr);
    ASSERT_FALSE(surface->childItems().isEmpty());
    // The screen's one child, its column of texts, far to the right; the screen's own background
    // still fills the window, with the look's colour in its corner.
    change(surface->childItems().first(), u"anchors.centerIn = undefined; x = 5000"_s);
    const QImage moved = picture(u"moved-out"_s);
    EXPECT_EQ(PageWindow::pixelAt(moved, QPointF(2, 2)).rgb(), ThemeController::instance()->scaffoldBackground().rgb());
    const testing::AssertionResult check = PageWindow::showsContent(moved, _window->contentItem());
    EXPECT_FALSE(check);
    EXPECT_THAT(check.message(), testing::HasSubstr("outside the window"));
    EXPECT_NONFATAL_FAILURE(PageWindow::expectPage(moved, _window.get(), u"moved out"_s), "outside the window");
}

TEST_F(PictureCheck, AScreenWhoseContentIsNotInThePictureFails) {
    QQuickItem* surface = showFailureSurface();
    ASSERT_NE(surface, nullptr);
    // Every text, icon and button of the screen still in its place, but covered by a plain fill of
    // the background's colour.
    std::unique_ptr<QObject> cover = _harness.create(u"Rectangle { color: Theme.scaffoldBackground }"_s);
    auto* fill = qobject_cast<QQuickItem*>(cover.get());
    ASSERT_NE(fill, nullptr);
    fill->setParentItem(surface);
    fill->setSize(surface->size());
    QTest::qWait(100);
    const testing::AssertionResult check = PageWindow::showsContent(picture(u"not-drawn"_s), _window->contentItem());
    EXPECT_FALSE(check);
    EXPECT_THAT(check.message(), testing::HasSubstr("plain fill"));
}

// Each scene lies in a window of 300 x 200; the fault the check names, none for a scene that
// passes.
TEST_F(PictureCheck, TextsThatAreElidedCutBrokenOrOverlapFail) {
    const struct {
        QString scene;
        std::string fault;
    } cases[] = {
        {u"Column { AppText { english: \"Download cover\" } AppText { english: \"Nothing selected\" } }"_s, {}},
        {u"AppText { width: 60; english: \"Clear application logs?\" }"_s, "elided"},
        {u"AppText { width: 60; wrapMode: Text.Wrap; maximumLineCount: 1; elide: Text.ElideNone; english: \"Clear application logs?\" }"_s,
         "elided"},
        // A wrapping text breaks between words; a word wider than its lines is broken inside.
        {u"AppText { width: 90; wrapMode: Text.Wrap; english: \"Clear application logs?\" }"_s, {}},
        {u"AppText { width: 60; wrapMode: Text.Wrap; english: \"Containerformat\" }"_s,
         "broken inside the word \"Containerformat\""},
        // A right-to-left word given the width its font's metrics give it: a pixel short of what
        // its line takes, so it breaks.
        {u"AppText { id: t; width: Math.ceil(m.advanceWidth); wrapMode: Text.Wrap; font.family: \"Vazirmatn\"; "
         u"text: \"\u0644\u063a\u0648\"; TextMetrics { id: m; font: t.font; text: t.text } }"_s,
         "broken inside the word \"\u0644\u063a\u0648\""},
        {u"Row { spacing: -20; AppText { english: \"Download cover\" } AppText { english: \"Nothing selected\" } }"_s,
         "overlaps"},
        {u"Rectangle { width: 30; height: 30; clip: true; AppText { english: \"Ready\" } }"_s, "cut by an item"},
        {u"AppText { x: 260; english: \"Sign out\" }"_s, "outside the window"},
        // A text runs past the card, row or chip it is drawn on, sideways or downwards; a box
        // that draws nothing holds nothing.
        {u"Rectangle { width: 200; height: 40; color: \"grey\"; AppText { x: 8; y: 8; english: \"Ready\" } }"_s, {}},
        {u"Rectangle { width: 100; height: 40; color: \"grey\"; AppText { x: 8; english: \"Clear application logs?\" } }"_s,
         "runs past the edge of its Rectangle"},
        {u"Rectangle { width: 80; height: 8; color: \"transparent\"; border.width: 1; AppText { english: \"Ready\" } }"_s,
         "runs past the edge of its Rectangle"},
        {u"AppChip { width: 60; text: \"Nothing selected\" }"_s, "runs past the edge of its AppChip"},
        // A card's paddings are its content's edge; a symbol of the icon font fills its box.
        {u"AppCard { width: 150; AppText { x: -8; english: \"Nothing selected\" } }"_s,
         "runs past the edge of its AppCard"},
        {u"Rectangle { x: 20; y: 20; width: 16; height: 16; color: \"grey\"; AppIcon { name: \"check\"; size: 18 } }"_s,
         {}},
        {u"Rectangle { width: 60; height: 8; color: \"transparent\"; AppText { english: \"Download cover\" } }"_s, {}},
        {u"Rectangle { width: 200; height: 20; color: \"grey\"; Flickable { anchors.fill: parent; clip: true; "
         u"contentHeight: 100; contentY: 30; Column { AppText { english: \"Ready\" } AppText { english: \"Failed\" } } } }"_s,
         {}},
        // Scrolled out of its view, a text is not cut: scrolling shows it.
        {u"Flickable { width: 200; height: 20; clip: true; contentHeight: 100; contentY: 30; "
         u"Column { AppText { english: \"Ready\" } AppText { english: \"Failed\" } AppText { english: \"Queued\" } } }"_s,
         {}},
    };
    for (const auto& [scene, fault] : cases) {
        _window.reset(qobject_cast<QQuickWindow*>(
            _harness.create(u"Window { width: 300; height: 200; visible: true; %1 }"_s.arg(scene)).release()));
        ASSERT_NE(_window, nullptr) << _harness.warnings().join(u'\n').toStdString();
        ASSERT_TRUE(test_support::waitForExposed(_window.get()));
        const testing::AssertionResult check = PageWindow::showsTextsWhole(_window->contentItem());
        if (fault.empty()) {
            EXPECT_TRUE(check) << scene.toStdString();
        } else {
            EXPECT_FALSE(check) << scene.toStdString();
            EXPECT_THAT(check.message(), testing::HasSubstr(fault)) << scene.toStdString();
        }
    }
}

}  // namespace
