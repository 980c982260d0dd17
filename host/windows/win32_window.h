#pragma once

#include <windows.h>

#include <string>

// The program's top-level window on Windows: a plain class over the window API that registers its
// window class once, creates a hidden overlapped window scaled to the monitor's DPI, routes every
// message to an overridable handler, keeps one child window (the UI's view) filling its client
// area and focused, draws its title bar dark or light as the system's app theme says, and ends
// the message loop when it is destroyed, if asked to. `attach` puts the same hooks around a
// window made elsewhere (the one Qt makes for the interface).
class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Title, origin and size in unscaled pixels. True when the window exists and afterCreate
    // agreed; a window made earlier by this object is destroyed first.
    bool createWindow(const std::wstring& title, POINT origin, SIZE size);
    // Takes over the message handling of an existing top-level window (until it is destroyed or
    // this object ends); its own window procedure handles what this class passes on, which is
    // every message, after this class's own handling, but WM_SIZE and WM_ACTIVATE while a
    // content window is set.
    bool attach(HWND window);
    void destroyWindow();
    bool showNormal();
    void setContentWindow(HWND content);
    RECT clientArea() const;
    void setQuitWhenClosed(bool quitWhenClosed) { _quitWhenClosed = quitWhenClosed; }

    HWND windowHandle() const { return _windowHandle; }
    HWND contentWindow() const { return _contentWindow; }

    // The number of window objects alive in the process.
    static int liveWindows();

protected:
    virtual LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool afterCreate() { return true; }
    virtual void beforeDestroy() {}
    // A font was installed or removed (WM_FONTCHANGE), before the message goes on.
    virtual void systemFontsChanged() {}

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT passOn(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    bool _quitWhenClosed = false;
    HWND _windowHandle = nullptr;
    HWND _contentWindow = nullptr;
    WNDPROC _attachedProcedure = nullptr;  // the procedure of an attached window, else none
};

// The system's app theme for the title bar: true for dark, false for light, and unchanged when
// the setting cannot be read.
bool readDarkAppTheme(bool& dark);
// Draws the window's title bar dark or light as the system's app theme says (window attribute 20,
// immersive dark mode); leaves it as it is when the setting cannot be read.
void applyTitleBarTheme(HWND window);

// The name of the window class the program registers.
inline constexpr const wchar_t* windowClassName = L"VELK_RUNNER_WIN32_WINDOW";
// The resource number of the program's icon group.
inline constexpr int applicationIconResource = 101;
