// The shell's dialogs loaded offscreen: what each button answers (the tick box only counts for
// "Minimize to tray" and "Exit"), and that a tap beside the close dialog does not close it.

#include "qml_harness.h"

#include "main/shell/desktop_shell.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/qt_waits.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using test_support::waitUntil;

namespace {

class ShellDialogs : public ::testing::Test {
protected:
    void TearDown() override {
        _window.reset();
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n').toStdString();
    }
    // `windowSetup`: what the window is given besides, such as its layout direction.
    QObject* open(const QString& dialog, const QString& setup = {}, const QString& windowSetup = {}) {
        _window.reset(qobject_cast<QQuickWindow*>(
            _harness
                .create(
                    u"Window { width: 900; height: 700; visible: true\n %1\n %2 { objectName: \"dialog\"; %3 } }"_s.arg(
                        windowSetup, dialog, setup))
                .release()));
        EXPECT_NE(_window, nullptr) << _harness.warnings().join(u'\n').toStdString();
        EXPECT_TRUE(test_support::waitForExposed(_window.get()));
        QObject* found = _window->findChild<QObject*>(u"dialog"_s);
        QMetaObject::invokeMethod(found, "open");
        EXPECT_TRUE(waitUntil([&] { return found->property("opened").toBool(); }));
        return found;
    }
    QQuickItem* item(const QString& name) { return _window->findChild<QQuickItem*>(name); }
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(_window.get(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
};

TEST_F(ShellDialogs, TheCloseDialogAnswersWithTheTickBoxOnlyForMinimizeAndExit) {
    struct Case {
        QString button;
        DesktopShell::CloseAction action;
        bool remember;
    };
    for (const Case& test : {Case{u"closeCancelButton"_s, DesktopShell::CloseAction::cancel, false},
                             Case{u"closeMinimizeButton"_s, DesktopShell::CloseAction::minimizeToTray, true},
                             Case{u"closeExitButton"_s, DesktopShell::CloseAction::exit, true}}) {
        QObject* dialog = open(u"CloseAppDialog"_s);
        QSignalSpy decided(dialog, SIGNAL(decided(int, bool)));
        EXPECT_FALSE(item(u"rememberSelection"_s)->property("checked").toBool()) << "the tick box starts ticked";
        click(item(u"rememberSelection"_s));
        click(item(test.button));
        ASSERT_EQ(decided.count(), 1) << test.button.toStdString();
        EXPECT_EQ(decided.first().at(0).toInt(), int(test.action));
        EXPECT_EQ(decided.first().at(1).toBool(), test.remember) << test.button.toStdString();
        EXPECT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
    }
}

TEST_F(ShellDialogs, ATapBesideTheCloseDialogKeepsItAndNoTrayMeansNoMinimize) {
    QObject* dialog = open(u"CloseAppDialog"_s, u"trayOffered: false"_s);
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // A close the tap set off has begun once what it posted is handled: the dialog is no longer
    // "opened" from its first step out.
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_TRUE(dialog->property("opened").toBool());
    EXPECT_FALSE(item(u"closeMinimizeButton"_s)->isVisible());
}

// By keyboard the close dialog reads as it is laid out, in either direction: Tab goes from the
// tick box to the buttons in the order they stand (Cancel, "Minimize to tray", Exit, as read),
// and Enter on the tick box changes it as Space does, leaving the dialog open.
TEST_F(ShellDialogs, TheCloseDialogByKeyboardFollowsItsLayout) {
    for (const bool rightToLeft : {false, true}) {
        for (const bool tray : {true, false}) {
            const QString what = u"%1, %2"_s.arg(rightToLeft ? u"right to left"_s : u"left to right"_s,
                                                 tray ? u"with a tray"_s : u"without a tray"_s);
            const auto literal = [](bool value) { return value ? u"true"_s : u"false"_s; };
            QObject* dialog =
                open(u"CloseAppDialog"_s, u"trayOffered: "_s + literal(tray),
                     u"LayoutMirroring.enabled: %1; LayoutMirroring.childrenInherit: true"_s.arg(literal(rightToLeft)));
            QSignalSpy decided(dialog, SIGNAL(decided(int, bool)));
            QQuickItem* box = item(u"rememberSelection"_s);
            QStringList buttons{u"closeCancelButton"_s, u"closeMinimizeButton"_s, u"closeExitButton"_s};
            if (!tray) {
                buttons.removeOne(u"closeMinimizeButton"_s);
            }
            // As read: the buttons one after the other in the reading direction.
            for (qsizetype i = 1; i < buttons.size(); ++i) {
                const qreal before = item(buttons[i - 1])->mapToScene(QPointF(0, 0)).x();
                const qreal after = item(buttons[i])->mapToScene(QPointF(0, 0)).x();
                EXPECT_TRUE(rightToLeft ? after < before : after > before)
                    << what.toStdString() << ": " << buttons[i].toStdString() << " stands out of order";
            }

            box->forceActiveFocus(Qt::TabFocusReason);
            QStringList reached;
            for (qsizetype i = 0; i <= buttons.size(); ++i) {
                QTest::keyClick(_window.get(), Qt::Key_Tab);
                QQuickItem* focused = _window->activeFocusItem();
                reached.append(focused ? focused->objectName() : u"nothing"_s);
            }
            EXPECT_EQ(reached, buttons + QStringList{u"rememberSelection"_s}) << what.toStdString();

            ASSERT_TRUE(box->hasActiveFocus()) << what.toStdString();
            for (const bool ticked : {true, false}) {
                QTest::keyClick(_window.get(), Qt::Key_Return);
                EXPECT_EQ(box->property("checked").toBool(), ticked) << what.toStdString() << ": Enter";
                QTest::keyClick(_window.get(), Qt::Key_Space);
                EXPECT_EQ(box->property("checked").toBool(), !ticked) << what.toStdString() << ": Space";
                QTest::keyClick(_window.get(), Qt::Key_Space);
            }
            EXPECT_TRUE(dialog->property("opened").toBool()) << what.toStdString();
            EXPECT_EQ(decided.count(), 0) << what.toStdString();
        }
    }
}

TEST_F(ShellDialogs, TheSignInDialogAnswers) {
    QObject* dialog = open(u"YouTubeSignInDialog"_s, u"message: \"Sign in to confirm you're not a bot\""_s);
    // Its content takes up to 560 in a wide window.
    EXPECT_DOUBLE_EQ(item(u"signInIssueMessage"_s)->width(), 560.0);
    QSignalSpy answered(dialog, SIGNAL(answered(bool)));
    click(item(u"fixSignInButton"_s));
    ASSERT_EQ(answered.count(), 1);
    EXPECT_TRUE(answered.first().at(0).toBool());

    dialog = open(u"YouTubeSignInDialog"_s);
    QSignalSpy dismissed(dialog, SIGNAL(answered(bool)));
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(5, 5));  // beside it: "Not now"
    ASSERT_TRUE(waitUntil([&] { return dismissed.count() == 1; }));
    EXPECT_FALSE(dismissed.first().at(0).toBool());
}

}  // namespace
