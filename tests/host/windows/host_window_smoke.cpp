// Tries the program's window class and resources under wine (or on Windows), linked with the
// program's own resource script: the version block reads back, the icon group holds one 256 x 256
// image, the manifest asks for per-monitor DPI awareness, and the window is created hidden at the
// scaled size, routes its messages to the handler, keeps its content filling the client area,
// follows the app theme setting, ends the message loop when destroyed, and its class goes with
// the last window object; the same hooks attached to a window made elsewhere handle its
// messages and pass them on to its own procedure. Prints one line per failed expectation; exit
// code 0 when all hold.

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

void checkIconAndManifest() {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group =
        FindResourceW(self, MAKEINTRESOURCEW(applicationIconResource), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
    expect(group != nullptr, "icon group 101");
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
    expect(LoadIconW(self, MAKEINTRESOURCEW(applicationIconResource)) != nullptr, "the icon loads");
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

// Counts what reaches the handler.
class CountingWindow : public Win32Window {
public:
    int sizeMessages = 0;
    int settingChanges = 0;
    bool created = false;

protected:
    LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_SIZE) {
            ++sizeMessages;
        } else if (message == WM_SETTINGCHANGE) {
            ++settingChanges;
        }
        return Win32Window::handleWindowMessage(window, message, wparam, lparam);
    }
    bool afterCreate() override {
        created = true;
        return true;
    }
};

bool classRegistered() {
    WNDCLASSW info{};
    return GetClassInfoW(GetModuleHandleW(nullptr), windowClassName, &info) != 0;
}

void setLightTheme(DWORD light) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                    L"AppsUseLightTheme", REG_DWORD, &light, sizeof(light));
}

void checkWindow() {
    {
        CountingWindow window;
        expect(window.createWindow(L"Tavrane", POINT{20, 10}, SIZE{1280, 720}), "the window is created");
        expect(window.created, "afterCreate runs");
        HWND first = window.windowHandle();
        expect(first && !IsWindowVisible(first), "the window starts hidden");
        HDC screen = GetDC(nullptr);
        const double scale = GetDeviceCaps(screen, LOGPIXELSX) / 96.0;
        ReleaseDC(nullptr, screen);
        RECT frame{};
        GetWindowRect(first, &frame);
        expect(frame.right - frame.left == static_cast<int>(1280 * scale) &&
                   frame.bottom - frame.top == static_cast<int>(720 * scale),
               "the size is scaled by the monitor's DPI");
        wchar_t title[32];
        GetWindowTextW(first, title, 32);
        expect(std::wstring(title) == L"Tavrane", "the title");
        expect(classRegistered(), "the class is registered");

        HWND content = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        window.setContentWindow(content);
        SetWindowPos(first, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        const RECT client = window.clientArea();
        RECT inside{};
        GetClientRect(content, &inside);
        expect(window.sizeMessages > 0, "WM_SIZE reaches the handler");
        expect(inside.right == client.right && inside.bottom == client.bottom, "the content fills the client area");

        setLightTheme(0);
        bool dark = false;
        expect(readDarkAppTheme(dark) && dark, "AppsUseLightTheme 0 reads as dark");
        setLightTheme(1);
        expect(readDarkAppTheme(dark) && !dark, "AppsUseLightTheme 1 reads as light");
        SendMessageW(first, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
        SendMessageW(first, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        expect(window.settingChanges == 1, "a settings change reaches the handler");

        expect(window.createWindow(L"Tavrane", POINT{0, 0}, SIZE{400, 300}), "a second window is created");
        expect(!IsWindow(first), "a second createWindow destroys the first window");

        window.setQuitWhenClosed(true);
        DestroyWindow(window.windowHandle());
        expect(window.windowHandle() == nullptr, "WM_DESTROY clears the handle");
        MSG message{};
        expect(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && message.message == WM_QUIT,
               "destroying the window ends the message loop");
        expect(classRegistered(), "the class stays while its window object lives");
    }
    expect(Win32Window::liveWindows() == 0, "no window object left");
    expect(!classRegistered(), "the class goes with the last window object");
    CountingWindow again;
    expect(again.createWindow(L"Tavrane", POINT{0, 0}, SIZE{200, 200}) && classRegistered(),
           "a later window registers the class again");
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
    checkWindow();
    checkAttachedWindow();
    return smoke::finish();
}
