#include "win32_window.h"

#include <dwmapi.h>

namespace {

constexpr DWORD immersiveDarkModeAttribute = 20;

// Where an attached window keeps its object: a window property, since the window's own code may
// use its user data.
constexpr const wchar_t* attachedObjectProperty = L"TavraneWin32Window";

}  // namespace

Win32Window::~Win32Window() {
    detach();
}

bool Win32Window::attach(HWND window) {
    detach();
    if (!window || GetPropW(window, attachedObjectProperty)) {
        return false;
    }
    SetPropW(window, attachedObjectProperty, this);
    _ownProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Window::windowProcedure)));
    _windowHandle = window;
    applyTitleBarTheme(window);
    return true;
}

void Win32Window::detach() {
    if (!_windowHandle) {
        return;
    }
    SetWindowLongPtrW(_windowHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(_ownProcedure));
    RemovePropW(_windowHandle, attachedObjectProperty);
    _windowHandle = nullptr;
    _ownProcedure = nullptr;
}

LRESULT Win32Window::handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY: {
        // Its own procedure sees the end first, then gets the window back before it goes.
        const LRESULT result = passOn(window, message, wparam, lparam);
        detach();
        return result;
    }
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        // The window's own procedure rescales what it draws for the new monitor.
        break;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
    case WM_SETTINGCHANGE:
        // The app theme is announced as a settings change ("ImmersiveColorSet"), the accent
        // colour as a colourisation change: both can change what the title bar should be.
        applyTitleBarTheme(window);
        break;
    case WM_FONTCHANGE: systemFontsChanged(); break;
    default: break;
    }
    return passOn(window, message, wparam, lparam);
}

LRESULT Win32Window::passOn(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return CallWindowProcW(_ownProcedure, window, message, wparam, lparam);
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (auto* attached = static_cast<Win32Window*>(GetPropW(window, attachedObjectProperty))) {
        return attached->handleWindowMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool readDarkAppTheme(bool& dark) {
    DWORD lightTheme = 0;
    DWORD size = sizeof(lightTheme);
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (status != ERROR_SUCCESS) {
        return false;
    }
    dark = lightTheme == 0;
    return true;
}

void applyTitleBarTheme(HWND window) {
    bool dark = false;
    if (!readDarkAppTheme(dark)) {
        return;
    }
    const BOOL value = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &value, sizeof(value));
}
