// The program as a user starts it: on a real (virtual) X server it shows a window titled
// "Tavrane", its start-up makes the application's state holders (the download list loads and
// marks a download left unfinished by an earlier run as failed), and closing that window the
// way a window manager does ends it with exit code 0.

#include "services/database/database_service.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/xvfb_session.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Finds a mapped window whose name is `title` anywhere below `window`.
Window findViewableWindow(Display* display, Window window, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool matches = std::strcmp(name, title) == 0;
        XFree(name);
        XWindowAttributes attributes;
        if (matches && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
            return window;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = findViewableWindow(display, children[i], title);
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

void sendDeleteWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The status of the one stored download, read the way the program reads it.
DownloadStatus storedStatus() {
    DatabaseService database;
    const QList<DownloadItem> items = test_support::await(database.getAllDownloads());
    test_support::await(database.close());
    return items.isEmpty() ? DownloadStatus::pending : items.first().status();
}

TEST(HostProgram, ShowsTheWindowAndExitsCleanlyWhenClosed) {
    TempAppData data;
    test_support::XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << "Xvfb did not start";
    {
        DownloadItem::Fields unfinished;
        unfinished.url = QStringLiteral("https://example.com/clip");
        unfinished.status = DownloadStatus::downloading;
        unfinished.createdAt = QDateTime::currentDateTime();
        DatabaseService database;
        test_support::await(database.insertDownload(DownloadItem(unfinished)));
        test_support::await(database.close());
    }

    QProcess program;
    program.setProcessEnvironment(xvfb.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(TAVRANE_BINARY_DIR "/Tavrane"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    Display* display = XOpenDisplay(xvfb.display().toLatin1().constData());
    ASSERT_NE(display, nullptr);
    Window window = 0;
    QDeadlineTimer deadline(30000);
    while (!window && !deadline.hasExpired() && program.state() == QProcess::Running) {
        window = findViewableWindow(display, DefaultRootWindow(display), "Tavrane");
        if (!window) {
            QThread::msleep(100);
        }
    }
    ASSERT_NE(window, 0u) << "no window titled Tavrane appeared";
    EXPECT_TRUE(test_support::waitUntil([] { return storedStatus() == DownloadStatus::failed; }, std::chrono::seconds(20)))
        << "the start-up did not load the download list";

    sendDeleteWindow(display, window);
    XCloseDisplay(display);

    ASSERT_TRUE(program.waitForFinished(20000)) << "the program did not end after its window was closed";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
