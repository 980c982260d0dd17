// Our controls in a real window: dialogs that keep or drop their animations and honour
// barrierDismissible, the page stack without transitions while animations are off, texts
// translated through the lookup, and the switch's icons.

#include "qml_harness.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"

#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Widgets : public ::testing::Test {
protected:
    void TearDown() override {
        ThemeController::instance()->setInputs({});
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n');
    }

    void setMotion(AppMotionMode mode) {
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = mode});
        ThemeController::instance()->setInputs(inputs);
    }

    std::unique_ptr<QQuickWindow> show(const QString& content) {
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
            _harness.create(u"Window { width: 640; height: 480; visible: true; "_s + content + u" }"_s).release()));
        EXPECT_NE(window, nullptr) << _harness.warnings().join(u'\n');
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        return window;
    }

    QmlHarness _harness;
};

TEST_F(Widgets, DialogWithoutBarrierDismissStaysOnATapOutside) {
    setMotion(AppMotionMode::reduced);
    auto window = show(u"AppDialog { objectName: \"fixed\"; barrierDismissible: false; heading: \"Cancel\" } "
                       u"AppDialog { objectName: \"loose\"; heading: \"Cancel\" }"_s);
    for (const auto& [name, staysOpen] : {std::pair{u"fixed"_s, true}, std::pair{u"loose"_s, false}}) {
        QObject* dialog = window->findChild<QObject*>(name);
        ASSERT_NE(dialog, nullptr);
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
        QTest::mouseMove(window.get(), QPoint(6, 6));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(50);
        EXPECT_EQ(dialog->property("visible").toBool(), staysOpen) << name;
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
    }
}

TEST_F(Widgets, DialogAnimatesOnlyWhileAnimationsAreOn) {
    for (const auto& [mode, animated] : {std::pair{AppMotionMode::reduced, false}, std::pair{AppMotionMode::full, true}}) {
        setMotion(mode);
        auto window = show(u"AppDialog { objectName: \"dialog\" }"_s);
        QObject* dialog = window->findChild<QObject*>(u"dialog"_s);
        QMetaObject::invokeMethod(dialog, "open");
        QCoreApplication::processEvents();
        // Without animations the dialog is fully there at once; with them it fades in.
        EXPECT_EQ(dialog->property("opacity").toDouble() < 1.0, animated) << int(mode);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    }
}

TEST_F(Widgets, PageStackSwitchesAtOnceWhileAnimationsAreOff) {
    setMotion(AppMotionMode::reduced);
    auto window = show(u"AppPageStack { id: stack; objectName: \"stack\"; anchors.fill: parent; initialItem: Rectangle {} } "
                       u"Component { id: page; Rectangle {} } "
                       u"function pushPage() { stack.push(page) }"_s);
    QObject* stack = window->findChild<QObject*>(u"stack"_s);
    ASSERT_NE(stack, nullptr);
    QMetaObject::invokeMethod(window.get(), "pushPage");
    EXPECT_FALSE(stack->property("busy").toBool());
    EXPECT_EQ(stack->property("depth").toInt(), 2);
}

TEST_F(Widgets, ControlsShowTranslatedTexts) {
    LocalizationController::instance()->setOption(AppLocaleOption::french);
    auto window = show(u"AppButton { objectName: \"button\"; text: \"Cancel\" }"_s);
    QQuickItem* button = window->findChild<QQuickItem*>(u"button"_s);
    ASSERT_NE(button, nullptr);
    QObject* label = nullptr;
    for (QObject* child : button->findChildren<QObject*>()) {
        if (child->metaObject()->className() == QByteArray("AppText_QMLTYPE_0") || child->property("english").isValid()) {
            label = child;
        }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), u"Annuler"_s);
    QQmlExpression accessibleName(qmlContext(button), button, u"Accessible.name"_s);
    EXPECT_EQ(accessibleName.evaluate().toString(), u"Annuler"_s);
}

}  // namespace
