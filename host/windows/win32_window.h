#pragma once

#include <windows.h>

// The program's hooks around its top-level window on Windows, a plain class over the window API:
// it takes over the message handling of a window made elsewhere (the one Qt makes for the
// interface), draws its title bar dark or light as the system's app theme says, also when the
// theme changes, moves the window to the rectangle Windows suggests when it changes monitor DPI,
// tells of fonts installed or removed, and passes every message on to the window's own procedure.
class Win32Window {
public:
    Win32Window() = default;
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Takes over the message handling of an existing top-level window, until it is destroyed or
    // this object detaches or ends. False for no window, or one another object already holds.
    bool attach(HWND window);
    // Hands the window back to its own procedure.
    void detach();

    HWND windowHandle() const { return _windowHandle; }

protected:
    // A font was installed or removed (WM_FONTCHANGE), before the message goes on.
    virtual void systemFontsChanged() {}

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT passOn(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    HWND _windowHandle = nullptr;
    WNDPROC _ownProcedure = nullptr;  // the attached window's own procedure
};

// The system's app theme for the title bar: true for dark, false for light, and unchanged when
// the setting cannot be read.
bool readDarkAppTheme(bool& dark);
// Draws the window's title bar dark or light as the system's app theme says (window attribute 20,
// immersive dark mode); leaves it as it is when the setting cannot be read.
void applyTitleBarTheme(HWND window);
