// Pictures of the shell's dialogs on a real X server (Xvfb), wide and narrow, light, dark and
// Persian: "Close Tavrane?" (with and without a tray), "YouTube needs an account" and the
// question before an update ends running downloads.

#include "qml_harness.h"
#include "screen_look.h"

#include "support/await.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ShellDialogScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        ASSERT_TRUE(QDir().mkpath(_folder));
    }
    void TearDown() override {
        _window.reset();
        ThemeController::instance()->setInputs({});
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n').toStdString();
    }

    void take(const QString& dialog, const QString& setup, const QString& name) {
        for (const ScreenLook& look : standardLooks()) {
            applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
            for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
                _window.reset(qobject_cast<QQuickWindow*>(
                    _harness
                        .create(uR"(Window {
    width: %1; height: %2; visible: true; color: Theme.scaffoldBackground
    LayoutMirroring.enabled: Localization.isRtl
    LayoutMirroring.childrenInherit: true
    %3 { id: dialog; %4 }
    Component.onCompleted: dialog.open()
})"_s.arg(size.width())
                                    .arg(size.height())
                                    .arg(dialog, setup))
                        .release()));
                ASSERT_NE(_window, nullptr) << _harness.warnings().join(u'\n').toStdString();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
                QTest::qWait(300);
                const QImage image = _window->grabWindow();
                ASSERT_TRUE(image.save(u"%1/shell-%2-%3-%4x%5.png"_s.arg(_folder, name, look.name).arg(size.width()).arg(size.height())));
            }
        }
    }

    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
    const QString _folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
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
