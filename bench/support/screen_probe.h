// What an X server shows: the top-level window of a process and the colour of one point of the
// screen, read from outside the program as a user's eye would see it.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

struct _XDisplay;

class ScreenProbe {
public:
    // Connects to the display DISPLAY names; check `isOpen`.
    ScreenProbe();
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    bool isOpen() const { return _display != nullptr; }

    // The largest mapped top-level window whose _NET_WM_PID is `pid`, in screen coordinates.
    std::optional<QRect> windowOf(qint64 pid) const;
    // The colour of one point of the screen (0xRRGGBB), as it is on screen now.
    std::optional<quint32> colourAt(int x, int y) const;
    // A picture of part of the screen.
    QImage grab(const QRect& area) const;

private:
    _XDisplay* _display = nullptr;
    unsigned long _pidAtom = 0;
};
