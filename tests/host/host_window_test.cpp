// The program as a user starts it: on a real (virtual) X server it shows a window titled
// "Tavrane" that stays transparent until its first frame is drawn, its start-up makes the
// application's state holders (the download list loads and marks a download left unfinished by an
// earlier run as failed), the window shows the program's icon, and closing that window the way a
// window manager does ends it with exit code 0. Without its application module it ends at once with
// exit code 1.

#include "services/database/database_service.h"
#include "services/storage/behavior_preferences.h"
#include "services/storage/preference_file.h"
#include "services/storage/preference_keys.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/xvfb_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>

#include <poll.h>
#include <set>

namespace {

bool hasName(Display* display, Window window, const char* title) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) {
        return false;
    }
    const bool matches = std::strcmp(name, title) == 0;
    XFree(name);
    return matches;
}

// Windows the program makes and destroys at once (selecting input on one that is already gone
// fails) must not end the test.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// The window's opacity property: 0xffffffff for fully opaque; none when it is not set (opaque).
std::optional<unsigned long> opacityOf(Display* display, Window window, Atom opacity) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(display, window, opacity, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data) ==
            Success &&
        data && count == 1) {
        value = *reinterpret_cast<unsigned long*>(data) & 0xffffffffUL;
    }
    if (data) {
        XFree(data);
    }
    return value;
}

// How the program's window titled `title` came onto the screen: its opacity when the X server
// reported it mapped (read as soon as that report arrives), and whether it was then made fully
// opaque.
struct WindowWatch {
    Window window = 0;
    std::optional<unsigned long> opacityWhenMapped;
    bool revealed = false;
};

WindowWatch watchUntilRevealed(Display* display, const char* title, const QProcess& program, QDeadlineTimer deadline) {
    const Atom opacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
    WindowWatch watch;
    while (!watch.revealed && !deadline.hasExpired() && program.state() == QProcess::Running) {
        if (!XPending(display)) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
        } else if (event.type == MapNotify && !watch.window && hasName(display, event.xmap.window, title)) {
            watch.window = event.xmap.window;
            watch.opacityWhenMapped = opacityOf(display, watch.window, opacity);
            watch.revealed = !watch.opacityWhenMapped || *watch.opacityWhenMapped == 0xffffffffUL;
        } else if (event.type == PropertyNotify && watch.window && event.xproperty.window == watch.window &&
                   event.xproperty.atom == opacity) {
            const std::optional<unsigned long> now = opacityOf(display, watch.window, opacity);
            watch.revealed = !now || *now == 0xffffffffUL;
        }
    }
    return watch;
}

// The number of distinct colours in the window's picture (1: nothing drawn).
std::size_t distinctColours(Display* display, Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    std::set<unsigned long> colours;
    if (image) {
        for (int y = 0; y < attributes.height; y += 7) {
            for (int x = 0; x < attributes.width; x += 7) {
                colours.insert(XGetPixel(image, x, y) & 0xffffff);
            }
        }
        XDestroyImage(image);
    }
    return colours.size();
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

// The images of the window's icon as the window manager reads them (_NET_WM_ICON: width, height,
// then that many pixels, each 0xAARRGGBB, for each image); none when the property is not set.
QList<QImage> iconImagesOf(Display* display, Window window) {
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    QList<QImage> images;
    if (XGetWindowProperty(display, window, icon, 0, LONG_MAX / 4, False, XA_CARDINAL, &type, &format, &count, &left,
                           &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long at = 0; at + 2 <= count;) {
            const unsigned long width = items[at];
            const unsigned long height = items[at + 1];
            at += 2;
            if (width == 0 || height == 0 || at + width * height > count) {
                break;
            }
            QImage image(int(width), int(height), QImage::Format_ARGB32);
            for (unsigned long y = 0; y < height; ++y) {
                for (unsigned long x = 0; x < width; ++x) {
                    image.setPixel(int(x), int(y), QRgb(items[at + y * width + x] & 0xffffffffUL));
                }
            }
            at += width * height;
            images.append(image);
        }
    }
    if (data) {
        XFree(data);
    }
    return images;
}

// Whether two pictures show the same, pixel for pixel, up to the rounding of a premultiplied copy.
bool samePicture(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) {
        return false;
    }
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qAlpha(p) - qAlpha(q)) > 1 || std::abs(qRed(p) - qRed(q)) > 1 ||
                std::abs(qGreen(p) - qGreen(q)) > 1 || std::abs(qBlue(p) - qBlue(q)) > 1) {
                return false;
            }
        }
    }
    return true;
}

// Closing means quitting, as the user chose: the default asks, and with no dialog to ask in yet
// (the first run's language screen) a close would only minimise the window.
void storeCloseMeansQuit() {
    PreferenceFile::open(PreferenceFile::defaultPath())
        ->set(preferenceKey(PreferenceKeys::windowsCloseBehavior), static_cast<int>(WindowsCloseBehavior::exit));
}

// A connection to the X server of `xvfb` that hears of every top-level window made.
Display* watchWindows(const test_support::XvfbSession& xvfb) {
    Display* display = XOpenDisplay(xvfb.display().toLatin1().constData());
    if (display) {
        XSetErrorHandler(&ignoreXErrors);
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
    }
    return display;
}

// The status of the one stored download, read the way the program reads it.
DownloadStatus storedStatus() {
    DatabaseService database;
    const QList<DownloadItem> items = test_support::await(database.getAllDownloads());
    test_support::await(database.close());
    return items.isEmpty() ? DownloadStatus::pending : items.first().status();
}

TEST(HostProgram, ShowsTheWindowOnItsFirstFrameAndExitsCleanlyWhenClosed) {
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
    storeCloseMeansQuit();
    Display* display = watchWindows(xvfb);
    ASSERT_NE(display, nullptr);

    QProcess program;
    program.setProcessEnvironment(xvfb.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(TAVRANE_BINARY_DIR "/Tavrane"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const WindowWatch watch = watchUntilRevealed(display, "Tavrane", program, QDeadlineTimer(30000));
    const Window window = watch.window;
    ASSERT_NE(window, 0u) << "no window titled Tavrane appeared";
    ASSERT_TRUE(watch.opacityWhenMapped.has_value()) << "the window was mapped opaque, before its first frame";
    EXPECT_EQ(*watch.opacityWhenMapped, 0u) << "the window was mapped visible, before its first frame";
    ASSERT_TRUE(watch.revealed) << "the window never became opaque";
    EXPECT_GT(distinctColours(display, window), 1u) << "the window became opaque with nothing drawn";
    EXPECT_TRUE(
        test_support::waitUntil([] { return storedStatus() == DownloadStatus::failed; }, std::chrono::seconds(20)))
        << "the start-up did not load the download list";

    sendDeleteWindow(display, window);
    XCloseDisplay(display);

    ASSERT_TRUE(program.waitForFinished(20000)) << "the program did not end after its window was closed";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// What the taskbar, the window switcher and the window manager show for the window: the program's
// one icon file, the image the tray shows too.
TEST(HostProgram, TheWindowShowsTheProgramsIcon) {
    TempAppData data;
    test_support::XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << "Xvfb did not start";
    storeCloseMeansQuit();
    const QImage expected(QStringLiteral(TAVRANE_BINARY_DIR "/data/tools/icon.ico"));
    ASSERT_EQ(expected.size(), QSize(256, 256)) << "the program's icon file cannot be read";
    Display* display = watchWindows(xvfb);
    ASSERT_NE(display, nullptr);

    QProcess program;
    program.setProcessEnvironment(xvfb.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(TAVRANE_BINARY_DIR "/Tavrane"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const Window window = watchUntilRevealed(display, "Tavrane", program, QDeadlineTimer(30000)).window;
    ASSERT_NE(window, 0u) << "no window titled Tavrane appeared";

    const QList<QImage> icon = iconImagesOf(display, window);
    EXPECT_EQ(icon.size(), 1) << "the window's icon has no image, or more than the program's one";
    EXPECT_TRUE(!icon.isEmpty() && samePicture(icon.first(), expected)) << "the window's icon is not the program's";

    sendDeleteWindow(display, window);
    XCloseDisplay(display);
    ASSERT_TRUE(program.waitForFinished(20000)) << "the program did not end after its window was closed";
}

TEST(HostProgram, WithoutItsApplicationModuleTheProgramEndsWithExitCode1) {
    TempAppData data;
    const QString copy = data.path(QStringLiteral("install/Tavrane"));
    ASSERT_TRUE(QDir().mkpath(data.path(QStringLiteral("install"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRANE_BINARY_DIR "/Tavrane"), copy));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(copy, {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
}

}  // namespace
