/*
 * Asks the X server for window positions and pixels over a connection of its own. The constructor
 * opens the connection and fetches the atom by which the window search reads a process id. The
 * queries use the connection unchecked, so they may be called only when it is open. A request that
 * fails gives an empty optional or a null image.
 */
#include "support/screen_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

std::optional<long> pidOf(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        !data) {
        return std::nullopt;
    }
    std::optional<long> pid;
    if (type == XA_CARDINAL && format == 32 && count == 1) {
        // Xlib hands over format 32 data as an array of long, even where long has 64 bits.
        pid = *reinterpret_cast<long*>(data);
    }
    XFree(data);
    return pid;
}

// Windows of the programs under test come and go while the tree is walked; a request about a
// window that is already gone fails, and Xlib's default handler would end the benchmark for it.
int ignoreVanishedWindows(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

ScreenProbe::ScreenProbe() : _display(XOpenDisplay(nullptr)) {
    if (_display) {
        // The handler holds for the whole process, not just for this connection.
        XSetErrorHandler(ignoreVanishedWindows);
        _pidAtom = XInternAtom(_display, "_NET_WM_PID", False);
    }
}

ScreenProbe::~ScreenProbe() {
    if (_display) {
        XCloseDisplay(_display);
    }
}

std::optional<QRect> ScreenProbe::windowOf(qint64 pid) const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(_display, DefaultRootWindow(_display), &root, &parent, &children, &count)) {
        return std::nullopt;
    }
    std::optional<QRect> largest;
    for (unsigned int at = 0; at < count; ++at) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(_display, children[at], &attributes) || attributes.map_state != IsViewable) {
            continue;
        }
        // A window without a readable process id gives an empty optional, which equals no pid, so
        // it is passed over.
        if (pidOf(_display, children[at], _pidAtom) != pid) {
            continue;
        }
        const QRect area(attributes.x, attributes.y, attributes.width, attributes.height);
        // On equal areas the earlier window stays; a window of 1120 by 760 (851200) replaces one
        // of 200 by 40 (8000).
        if (!largest || area.width() * area.height() > largest->width() * largest->height()) {
            largest = area;
        }
    }
    if (children) {
        XFree(children);
    }
    return largest;
}

std::optional<quint32> ScreenProbe::colourAt(int x, int y) const {
    XImage* image = XGetImage(_display, DefaultRootWindow(_display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return std::nullopt;
    }
    const quint32 colour = static_cast<quint32>(XGetPixel(image, 0, 0)) & 0xffffffu;
    XDestroyImage(image);
    return colour;
}

QImage ScreenProbe::grab(const QRect& area) const {
    XImage* image =
        XGetImage(_display, DefaultRootWindow(_display), area.x(), area.y(), static_cast<unsigned>(area.width()),
                  static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // Format_RGB32 wants 0xff in the top byte, which the server's pixel may lack:
            // 0x006750a4 is stored as 0xff6750a4.
            picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
        }
    }
    XDestroyImage(image);
    return picture;
}
