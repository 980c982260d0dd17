// Pictures of the shell's dialogs on a real X server (Xvfb), wide and narrow, light, dark and
// Persian: "Close Tavrane?" (with and without a tray), "YouTube needs an account" and the
// question before an update ends running downloads.

#include "page_window.h"
#include "qml_harness.h"
#include "screen_look.h"

#include "support/await.h"
#include "support/qt_printing.h"
#include "support/qt_waits.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using test_support::waitUntil;

namespace {

// Opens each dialog in a QML window of its own, once for each look and window size, saves a
// picture and checks the dialog's content in it. The test hands take() a dialog type with its
// properties, and take() runs through the combinations, replacing the window each time. Theme and
// language are set on shared controllers, so they are put back after the test.
class ShellDialogScreenshots : public ::testing::Test {
protected:
    // A skip in SetUp() leaves out the test body, but TearDown() still runs.
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
    }
    // The window goes first, so its QML no longer reacts when theme and language change back; the
    // warnings are read last to include those of its destruction.
    void TearDown() override {
        _window.reset();
        ThemeController::instance()->setInputs({});
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n').toStdString();
    }

    // `dialog` is a QML type name and `setup` the property lines pasted into it; `name` only goes
    // into the picture's file name.
    void take(const QString& dialog, const QString& setup, const QString& name) {
        for (const ScreenLook& look : looksWithGerman()) {
            // The look is applied before the window is created, so the dialog is built in it.
            applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
            for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
                _window.reset(qobject_cast<QQuickWindow*>(_harness
                                                              .create(uR"(Window {
    width: %1; height: %2; visible: true; color: Theme.scaffoldBackground
    LayoutMirroring.enabled: Localization.isRtl
    LayoutMirroring.childrenInherit: true
    %3 { id: dialog; objectName: "dialog"; %4 }
    Component.onCompleted: dialog.open()
})"_s.arg(size.width())
                                                                          .arg(size.height())
                                                                          .arg(dialog, setup))
                                                              .release()));
                // A failed ASSERT leaves only take(): the test goes on with its next dialog.
                ASSERT_NE(_window, nullptr) << _harness.warnings().join(u'\n').toStdString();
                ASSERT_TRUE(test_support::waitForExposed(_window.get()));
                QObject* shown = _window->findChild<QObject*>(u"dialog"_s);
                // A Qt popup is "opened" only once its enter transition has ended, so the picture
                // doesn't catch it half shown.
                ASSERT_TRUE(waitUntil([&] { return shown && shown->property("opened").toBool(); }))
                    << name.toStdString();
                // For example "close-dialog" at 400 by 700 gives "shell-close-dialog-", the look's
                // name, then "-400x700".
                const QString picture =
                    u"shell-%1-%2-%3x%4"_s.arg(name, look.name).arg(size.width()).arg(size.height());
                PageWindow::expectCovered(PageWindow::saveShot(_window.get(), picture),
                                          qvariant_cast<QQuickItem*>(shown->property("contentItem")), picture);
            }
        }
    }

    // Declared before the window and so destroyed after it.
    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
};

TEST_F(ShellDialogScreenshots, CloseSignInAndInstallDialogs) {
    take(u"CloseAppDialog"_s, u"trayOffered: true"_s, u"close-dialog"_s);
    take(u"CloseAppDialog"_s, u"trayOffered: false"_s, u"close-dialog-no-tray"_s);
    take(u"YouTubeSignInDialog"_s,
         u"message: \"YouTube asked to sign in to confirm you're not a bot. Use an account to continue.\""_s,
         u"sign-in-dialog"_s);
    take(u"UpdateInstallConfirmDialog"_s, u"runningDownloads: 2"_s, u"install-confirm-dialog"_s);
}

}  // namespace
