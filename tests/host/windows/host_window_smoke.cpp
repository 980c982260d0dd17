// Tries the program's window hooks and resources under wine (or on Windows), linked with the
// program's own resource script: the version block reads back, the icon group holds one 256 x 256
// image, the manifest asks for per-monitor DPI awareness; a window made as Qt makes the program's
// shows the program's icon; and the hooks attached to a window made elsewhere handle its messages
// and pass them on to its own procedure. Prints one line per failed expectation; exit code 0 when
// all hold.

#include "smoke_expectations.h"
#include "win32_window.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using smoke::expect;

std::wstring versionText(const std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

void checkVersionBlock() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    DWORD ignored = 0;
    std::vector<char> block(GetFileVersionInfoSizeW(self, &ignored));
    expect(!block.empty() && GetFileVersionInfoW(self, 0, static_cast<DWORD>(block.size()), block.data()),
           "the version block cannot be read");
    if (block.empty()) {
        return;
    }
    expect(versionText(block, L"CompanyName") == L"com.kovra", "CompanyName");
    expect(versionText(block, L"ProductName") == L"Tavrane", "ProductName");
    expect(versionText(block, L"ProductVersion") == L"1.2.4+124", "ProductVersion");
    expect(versionText(block, L"FileVersion") == L"1.2.4+124", "FileVersion");
    expect(versionText(block, L"OriginalFilename") == L"Tavrane.exe", "OriginalFilename");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    expect(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed,
           "the fixed version part");
    if (fixed) {
        expect(fixed->dwFileVersionMS == MAKELONG(2, 1) && fixed->dwFileVersionLS == MAKELONG(124, 4),
               "file version 1.2.4.124");
        expect(fixed->dwProductVersionMS == MAKELONG(2, 1) && fixed->dwProductVersionLS == MAKELONG(124, 4),
               "product version 1.2.4.124");
        expect(fixed->dwFileOS == VOS__WINDOWS32 && fixed->dwFileType == VFT_APP && fixed->dwFileFlags == 0,
               "operating system, file type and flags");
    }
}

// The name Qt's window class looks the program's icon up by.
constexpr const wchar_t* iconName = L"IDI_ICON1";

void checkIconAndManifest() {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self, iconName, reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
    expect(group != nullptr, "icon group IDI_ICON1");
    if (group) {
        const auto* header = static_cast<const BYTE*>(LockResource(LoadResource(self, group)));
        // GRPICONDIR: reserved, type, count; then 14-byte entries: width, height, colours,
        // reserved, planes, bit count, ...
        const WORD count = *reinterpret_cast<const WORD*>(header + 4);
        expect(count == 1, "one image in the icon group");
        expect(header[6] == 0 && header[7] == 0, "a 256 x 256 image");
        expect(*reinterpret_cast<const WORD*>(header + 6 + 6) == 32, "32 bits per pixel");
        const WORD imageId = *reinterpret_cast<const WORD*>(header + 6 + 12);
        HRSRC image = FindResourceW(self, MAKEINTRESOURCEW(imageId), reinterpret_cast<LPCWSTR>(RT_ICON));
        const auto* bitmap = image ? static_cast<const BYTE*>(LockResource(LoadResource(self, image))) : nullptr;
        expect(bitmap && *reinterpret_cast<const DWORD*>(bitmap) == 40, "the image is stored as a bitmap");
    }
    HRSRC manifest = FindResourceW(self, MAKEINTRESOURCEW(1), reinterpret_cast<LPCWSTR>(RT_MANIFEST));
    expect(manifest != nullptr, "the manifest");
    if (manifest) {
        const std::string text(static_cast<const char*>(LockResource(LoadResource(self, manifest))),
                               SizeofResource(self, manifest));
        expect(text.find("PerMonitorV2") != std::string::npos, "per-monitor DPI awareness");
        expect(text.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos, "execution level");
        expect(text.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos, "Windows 10 and later");
    }
}

// The icon's pixels, top row first, as 0xAARRGGBB; empty when they cannot be read.
std::vector<DWORD> pixelsOf(HICON icon, int& width, int& height) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) {
        return {};
    }
    std::vector<DWORD> pixels;
    BITMAP bitmap{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap)) {
        width = bitmap.bmWidth;
        height = bitmap.bmHeight;
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = width;
        format.bmiHeader.biHeight = -height;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        pixels.resize(static_cast<size_t>(width) * height);
        HDC screen = GetDC(nullptr);
        if (GetDIBits(screen, info.hbmColor, 0, height, pixels.data(), &format, DIB_RGB_COLORS) != height) {
            pixels.clear();
        }
        ReleaseDC(nullptr, screen);
    }
    if (info.hbmColor) {
        DeleteObject(info.hbmColor);
    }
    if (info.hbmMask) {
        DeleteObject(info.hbmMask);
    }
    return pixels;
}

bool closeTo(DWORD pixel, DWORD expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = static_cast<int>((pixel >> shift) & 0xff) - static_cast<int>((expected >> shift) & 0xff);
        if (difference < -24 || difference > 24) {
            return false;
        }
    }
    return true;
}

// Whether `icon` is `size` pixels square and pictures the program's mark on its tile: the corner
// outside the rounded tile clear, the tile's colour at the middle of its left edge, white inside
// the play triangle.
bool picturesTheMark(HICON icon, int size) {
    int width = 0;
    int height = 0;
    const std::vector<DWORD> pixels = pixelsOf(icon, width, height);
    if (pixels.empty() || width != size || height != size) {
        return false;
    }
    const auto at = [&](double x, double y) {
        return pixels[static_cast<size_t>(y * size) * size + static_cast<size_t>(x * size)];
    };
    return (at(0, 0) >> 24) == 0 && closeTo(at(0.03, 0.5), 0xff4f378b) && closeTo(at(0.45, 0.4), 0xffffffff);
}

// The window a user sees is Qt's. Qt registers its window class with the icon resource named
// IDI_ICON1 of the program file, loaded at the system's icon size and the small one at the small
// icon size, and makes the program's frameless window of that class; the program sets no icon of
// its own on Windows, so the taskbar and Alt+Tab show the class's. Qt is not built for Windows
// here: the class and the window are made as Qt makes them, and the window's icon is read back as
// the taskbar reads it (the window's own icon, else its class's).
void checkShownWindowIcon() {
    HINSTANCE self = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = self;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(self, iconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    const int smallSize = GetSystemMetrics(SM_CXSMICON);
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(self, iconName, IMAGE_ICON, smallSize, GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.lpszClassName = L"Qt640QWindowIcon";
    expect(windowClass.hIcon && windowClass.hIconSm, "the icon loads as Qt loads it");
    expect(RegisterClassExW(&windowClass) != 0, "Qt's window class is registered");
    // Qt's styles for a top-level window with Qt::FramelessWindowHint and its default buttons.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Tavrane", style, 0, 0, 1120, 760, nullptr, nullptr,
                                  self, nullptr);
    expect(window != nullptr, "the program's window is made");
    if (!window) {
        return;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    const auto shown = [window](WPARAM which, int fallback) {
        auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
        return icon ? icon : reinterpret_cast<HICON>(GetClassLongPtrW(window, fallback));
    };
    expect(picturesTheMark(shown(ICON_BIG, GCLP_HICON), GetSystemMetrics(SM_CXICON)),
           "the window shows the program's icon");
    expect(picturesTheMark(shown(ICON_SMALL2, GCLP_HICONSM), smallSize), "the window's small icon is the program's");
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, self);
}

// A window made elsewhere (as Qt makes the program's): its own procedure records what reaches it.
std::vector<UINT> foreignMessages;

LRESULT CALLBACK foreignProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    foreignMessages.push_back(message);
    return DefWindowProcW(window, message, wparam, lparam);
}

bool reachedForeign(UINT message) {
    return std::find(foreignMessages.begin(), foreignMessages.end(), message) != foreignMessages.end();
}

void setLightTheme(DWORD light) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                    L"AppsUseLightTheme", REG_DWORD, &light, sizeof(light));
}

class FontWatchingWindow : public Win32Window {
public:
    int fontChanges = 0;

protected:
    void systemFontsChanged() override { ++fontChanges; }
};

void checkAttachedWindow() {
    WNDCLASSW foreignClass{};
    foreignClass.lpfnWndProc = foreignProcedure;
    foreignClass.hInstance = GetModuleHandleW(nullptr);
    foreignClass.lpszClassName = L"TavraneForeignWindow";
    RegisterClassW(&foreignClass);
    HWND foreign = CreateWindowExW(0, L"TavraneForeignWindow", L"Tavrane", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    expect(foreign != nullptr, "a foreign window is made");
    if (!foreign) {
        return;
    }
    const LONG_PTR ownProcedure = GetWindowLongPtrW(foreign, GWLP_WNDPROC);
    {
        FontWatchingWindow hooks;
        expect(hooks.attach(foreign), "attach takes over a window made elsewhere");
        expect(hooks.windowHandle() == foreign, "the attached window is the object's window");
        FontWatchingWindow second;
        expect(!second.attach(foreign), "a window is attached to one object at most");

        foreignMessages.clear();
        RECT suggested{100, 50, 100 + 960, 50 + 720};
        SendMessageW(foreign, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        RECT frame{};
        GetWindowRect(foreign, &frame);
        expect(
            frame.left == 100 && frame.top == 50 && frame.right - frame.left == 960 && frame.bottom - frame.top == 720,
            "WM_DPICHANGED moves the window to the suggested rectangle");
        expect(reachedForeign(WM_DPICHANGED), "WM_DPICHANGED goes on to the window's own procedure");

        setLightTheme(0);
        bool dark = false;
        expect(readDarkAppTheme(dark) && dark, "AppsUseLightTheme 0 reads as dark");
        setLightTheme(1);
        expect(readDarkAppTheme(dark) && !dark, "AppsUseLightTheme 1 reads as light");
        SendMessageW(foreign, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
        expect(reachedForeign(WM_SETTINGCHANGE), "WM_SETTINGCHANGE goes on to the window's own procedure");
        SendMessageW(foreign, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        expect(reachedForeign(WM_DWMCOLORIZATIONCOLORCHANGED),
               "WM_DWMCOLORIZATIONCOLORCHANGED goes on to the window's own procedure");

        SendMessageW(foreign, WM_FONTCHANGE, 0, 0);
        expect(hooks.fontChanges == 1, "WM_FONTCHANGE reaches the font hook");
        expect(reachedForeign(WM_FONTCHANGE), "WM_FONTCHANGE goes on to the window's own procedure");
    }
    expect(IsWindow(foreign), "an attached window outlives the object");
    expect(GetWindowLongPtrW(foreign, GWLP_WNDPROC) == ownProcedure, "the window gets its own procedure back");

    FontWatchingWindow hooks;
    expect(hooks.attach(foreign), "a window handed back can be attached again");
    foreignMessages.clear();
    DestroyWindow(foreign);
    expect(reachedForeign(WM_DESTROY), "WM_DESTROY goes on to the window's own procedure");
    expect(hooks.windowHandle() == nullptr, "destroying an attached window clears the handle");
    UnregisterClassW(L"TavraneForeignWindow", GetModuleHandleW(nullptr));
}

}  // namespace

int wmain() {
    smoke::programName() = "host_window_smoke";
    checkVersionBlock();
    checkIconAndManifest();
    checkShownWindowIcon();
    checkAttachedWindow();
    return smoke::finish();
}
