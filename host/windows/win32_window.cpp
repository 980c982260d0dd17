#include "win32_window.h"

#include <dwmapi.h>

namespace {

int liveWindowCount = 0;

// Whether the window class is registered: it is registered at the first window made and
// unregistered when the last window object ends.
struct WindowClassRegistrar {
    bool registered = false;
};

WindowClassRegistrar& registrar() {
    static WindowClassRegistrar instance;
    return instance;
}

constexpr DWORD immersiveDarkModeAttribute = 20;

// Where an attached window keeps its object: a window property, since the window's own code may
// use its user data.
constexpr const wchar_t* attachedObjectProperty = L"TavraneWin32Window";

// The DPI of the monitor nearest to `point`: GetDpiForMonitor where the system has it (Windows
// 8.1 on), else the system DPI.
UINT dpiAt(POINT point) {
    HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    UINT dpi = 96;
    if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
        auto getDpi = reinterpret_cast<GetDpiForMonitorFunction>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0;
        UINT y = 0;
        if (getDpi && getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y) == S_OK && x > 0) {
            dpi = x;
        }
        FreeLibrary(shcore);
        return dpi;
    }
    HDC screen = GetDC(nullptr);
    dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

void enableNonClientDpiScaling(HWND window) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32) {
        return;
    }
    using EnableFunction = BOOL(WINAPI*)(HWND);
    if (auto enable = reinterpret_cast<EnableFunction>(
            reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")))) {
        enable(window);
    }
    FreeLibrary(user32);
}

}  // namespace

Win32Window::Win32Window() {
    ++liveWindowCount;
}

Win32Window::~Win32Window() {
    --liveWindowCount;
    destroyWindow();
}

int Win32Window::liveWindows() {
    return liveWindowCount;
}

bool Win32Window::createWindow(const std::wstring& title, POINT origin, SIZE size) {
    destroyWindow();
    HINSTANCE module = GetModuleHandleW(nullptr);
    if (!registrar().registered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Win32Window::windowProcedure;
        windowClass.hInstance = module;
        windowClass.hIcon = LoadIconW(module, MAKEINTRESOURCEW(applicationIconResource));
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = windowClassName;
        RegisterClassW(&windowClass);
        registrar().registered = true;
    }
    const double scale = dpiAt(origin) / 96.0;
    const auto scaled = [scale](LONG value) { return static_cast<int>(value * scale); };
    HWND window = CreateWindowExW(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, scaled(origin.x),
                                  scaled(origin.y), scaled(size.cx), scaled(size.cy), nullptr, nullptr, module, this);
    if (!window) {
        return false;
    }
    applyTitleBarTheme(window);
    return afterCreate();
}

bool Win32Window::attach(HWND window) {
    destroyWindow();
    if (!window || GetPropW(window, attachedObjectProperty)) {
        return false;
    }
    SetPropW(window, attachedObjectProperty, this);
    _attachedProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Window::windowProcedure)));
    _windowHandle = window;
    applyTitleBarTheme(window);
    return afterCreate();
}

void Win32Window::destroyWindow() {
    beforeDestroy();
    if (_windowHandle) {
        HWND window = _windowHandle;
        _windowHandle = nullptr;
        if (_attachedProcedure) {
            // A window made elsewhere is handed back to its own procedure, not destroyed.
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(_attachedProcedure));
            RemovePropW(window, attachedObjectProperty);
            _attachedProcedure = nullptr;
        } else {
            DestroyWindow(window);
        }
    }
    if (liveWindowCount == 0 && registrar().registered) {
        UnregisterClassW(windowClassName, nullptr);
        registrar().registered = false;
    }
}

bool Win32Window::showNormal() {
    return ShowWindow(_windowHandle, SW_SHOWNORMAL) != 0;
}

void Win32Window::setContentWindow(HWND content) {
    _contentWindow = content;
    SetParent(content, _windowHandle);
    const RECT area = clientArea();
    MoveWindow(content, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    SetFocus(content);
}

RECT Win32Window::clientArea() const {
    RECT area{};
    GetClientRect(_windowHandle, &area);
    return area;
}

LRESULT Win32Window::handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY: {
        const bool attached = _attachedProcedure != nullptr;
        const LRESULT result = attached ? passOn(window, message, wparam, lparam) : 0;
        if (attached) {
            // Its own procedure has seen the end; it gets the window back before it goes.
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(_attachedProcedure));
            RemovePropW(window, attachedObjectProperty);
            _attachedProcedure = nullptr;
        }
        _windowHandle = nullptr;
        destroyWindow();
        if (_quitWhenClosed) {
            PostQuitMessage(0);
        }
        return result;
    }
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        // The window's own procedure rescales what it draws for the new monitor.
        return _attachedProcedure ? passOn(window, message, wparam, lparam) : 0;
    }
    case WM_SIZE:
        if (_contentWindow) {
            const RECT area = clientArea();
            MoveWindow(_contentWindow, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (_contentWindow) {
            SetFocus(_contentWindow);
            return 0;
        }
        break;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
    case WM_SETTINGCHANGE:
        // The app theme is announced as a settings change ("ImmersiveColorSet"), the accent
        // colour as a colourisation change: both can change what the title bar should be.
        applyTitleBarTheme(window);
        if (message == WM_DWMCOLORIZATIONCOLORCHANGED && !_attachedProcedure) {
            return 0;
        }
        break;
    case WM_FONTCHANGE: systemFontsChanged(); break;
    default: break;
    }
    return passOn(window, message, wparam, lparam);
}

LRESULT Win32Window::passOn(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (_attachedProcedure) {
        return CallWindowProcW(_attachedProcedure, window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(created->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->_windowHandle = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* attached = static_cast<Win32Window*>(GetPropW(window, attachedObjectProperty))) {
        return attached->handleWindowMessage(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->handleWindowMessage(window, message, wparam, lparam);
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
