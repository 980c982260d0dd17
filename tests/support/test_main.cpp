// The main of every test program: a QApplication (offscreen unless a display is asked for)
// so that tests can use the event loop, networking, child processes and windows.

#include "support/left_as_found.h"
#include "support/private_session_bus.h"

#include <QApplication>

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

}  // namespace

int main(int argc, char** argv) {
    test_support::enterPrivateSessionBusIfAsked(argv);
    forgetProxyVariables();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    // Appended after the printer, so told before it that a test has ended: a test that failed
    // here is printed as failed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new test_support::LeftAsFound);
    return RUN_ALL_TESTS();
}
