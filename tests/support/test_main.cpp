// The main of every test program: a QApplication (offscreen unless a display is asked for)
// so that tests can use the event loop, networking, child processes and windows.

#include "support/left_as_found.h"
#include "support/private_session_bus.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The tests talk only to servers on 127.0.0.1: a proxy from the developer's shell would take
// their requests (and those of the yt-dlp and ffmpeg they start) elsewhere. A test of the proxy
// settings hands its own variables in.
void forgetProxyVariables() {
    for (const char* name : {"http_proxy", "https_proxy", "ftp_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                             "HTTPS_PROXY", "FTP_PROXY", "ALL_PROXY", "NO_PROXY"}) {
        qunsetenv(name);
    }
}

// On X (the picture tests on Xvfb) the server's own pointer rests in the middle of the screen, and
// a window opened over it is hovered there whenever the server gets round to saying so, at a
// moment no test chooses: a hover tint or a tooltip could turn up in a picture, or a tooltip open
// while its page goes. It rests in the screen's far corner instead, beyond every window a test
// opens at the top left.
void parkThePointer() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && screen) {
        QCursor::setPos(screen, screen->geometry().bottomRight());
    }
}

}  // namespace

int main(int argc, char** argv) {
    test_support::enterPrivateSessionBusIfAsked(argv);
    forgetProxyVariables();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    parkThePointer();
    // Appended after the printer, so told before it that a test has ended: a test that failed
    // here is printed as failed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new test_support::LeftAsFound);
    return RUN_ALL_TESTS();
}
