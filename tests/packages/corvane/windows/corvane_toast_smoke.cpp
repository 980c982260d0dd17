// Tries the Windows side of the toast plug-in under wine (or on Windows): the shortcut's file
// name never leaves the Programs folder, IDs Windows would refuse are refused before any call,
// the registration sets the process's ID, the ID's registry entry and a Start-menu shortcut that
// carries the ID (or fails with a named step and its HRESULT where the system lacks a piece), and
// showing a toast either works or fails the same clean way, never crashing. Prints one line per
// failed expectation and one per Windows call that failed; exit code 0 when all hold.

#include "app_user_model_registration.h"
#include "toast_call_error.h"
#include "windows_toasts.h"

#include <windows.h>

#include <knownfolders.h>
#include <propkey.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

using namespace corvane::windows_toast;

namespace {

int failures = 0;

void expect(bool holds, const char* what) {
    if (!holds) {
        ++failures;
        std::fprintf(stderr, "corvane_toast_smoke: FAILED: %s\n", what);
    }
}

const std::wstring kId = L"Quillet.Tavrane.Smoke";
const std::wstring kDisplayName = L"Tavrane Smoke";

void checkShortcutNames() {
    const struct {
        const wchar_t* displayName;
        const wchar_t* fileName;
    } cases[] = {
        {L"Tavrane", L"Tavrane.lnk"},
        {L"..\\..\\Startup\\x", L".._.._Startup_x.lnk"},
        {L"a/b:c*d?e\"f<g>h|i", L"a_b_c_d_e_f_g_h_i.lnk"},
        {L"..", L"_.lnk"},
        {L"Name. ", L"Name.lnk"},
        {L"Tab\there", L"Tab_here.lnk"},
    };
    for (const auto& c : cases) {
        expect(shortcutFileName(c.displayName) == c.fileName, "the shortcut's file name");
    }
}

void checkRefusedIdentities() {
    const ApplicationIdentity refused[] = {
        {L"", kDisplayName, L""},
        {L"Quillet Tavrane", kDisplayName, L""},
        {L"Quillet\\Tavrane", kDisplayName, L""},
        {std::wstring(129, L'a'), kDisplayName, L""},
        {kId, L"", L""},
    };
    for (const auto& identity : refused) {
        bool threw = false;
        try {
            registerApplicationIdentity(identity);
        } catch (const std::invalid_argument&) {
            threw = true;
        }
        expect(threw, "a refused identity fails before any call");
    }
}

std::wstring registryText(const std::wstring& path, const wchar_t* name) {
    wchar_t value[512] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return {};
    }
    return value;
}

std::wstring shortcutPath() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Programs, 0, nullptr, &folder))) {
        path = std::wstring(folder) + L"\\" + shortcutFileName(kDisplayName);
    }
    CoTaskMemFree(folder);
    return path;
}

// The ID the shortcut carries; none where the system cannot read it back (wine's shell link
// takes the property and keeps nothing).
std::optional<std::wstring> shortcutId(const std::wstring& path) {
    std::optional<std::wstring> id;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return id;
    }
    IPersistFile* file = nullptr;
    IPropertyStore* properties = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
        SUCCEEDED(link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&properties)))) {
        PROPVARIANT value;
        PropVariantInit(&value);
        const HRESULT read = properties->GetValue(PKEY_AppUserModel_ID, &value);
        if (read != E_NOTIMPL) {
            id = SUCCEEDED(read) && value.vt == VT_LPWSTR ? value.pwszVal : L"";
        }
        PropVariantClear(&value);
    }
    if (properties) {
        properties->Release();
    }
    if (file) {
        file->Release();
    }
    link->Release();
    return id;
}

void checkRegistration() {
    const std::wstring keyPath = L"Software\\Classes\\AppUserModelId\\" + kId;
    const std::wstring shortcut = shortcutPath();
    for (int round = 0; round < 2; ++round) {  // the second round finds the shortcut in place
        try {
            registerApplicationIdentity({kId, kDisplayName, L"C:\\icons\\tavrane.png"});
        } catch (const ToastCallError& error) {
            std::printf("corvane_toast_smoke: the registration failed cleanly: %s\n", error.what());
            expect(error.hresult() < 0, "a failed call carries a failure HRESULT");
            break;
        }
        PWSTR id = nullptr;
        const HRESULT read = GetCurrentProcessExplicitAppUserModelID(&id);
        if (read == E_NOTIMPL) {
            std::printf("corvane_toast_smoke: this system does not read the process's ID back\n");
        } else {
            expect(SUCCEEDED(read) && id && kId == id, "the process's ID is set");
        }
        CoTaskMemFree(id);
        expect(registryText(keyPath, L"DisplayName") == kDisplayName, "the ID's display name is registered");
        expect(registryText(keyPath, L"IconUri") == L"C:\\icons\\tavrane.png", "the ID's icon is registered");
        expect(GetFileAttributesW(shortcut.c_str()) != INVALID_FILE_ATTRIBUTES, "the Start-menu shortcut exists");
        const std::optional<std::wstring> carried = shortcutId(shortcut);
        if (!carried) {
            std::printf("corvane_toast_smoke: this system does not read a shortcut's ID back\n");
        } else {
            expect(*carried == kId, "the shortcut carries the ID");
        }
    }
    DeleteFileW(shortcut.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, keyPath.c_str());
}

void checkToast() {
    const std::wstring xml =
        L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<toast activationType=\"foreground\">\n  <visual>\n"
        L"    <binding template=\"ToastGeneric\">\n      <text>Smoke</text>\n    </binding>\n  </visual>\n</toast>\n";
    const std::pair<const wchar_t*, const std::wstring> toasts[] = {{L"well-formed", xml}, {L"malformed", L"<toast"}};
    for (const auto& [name, content] : toasts) {
        try {
            auto shown = showWindowsToast({content, L"smoke", L"downloads", kId}, [](const ToastEvent&) {});
            expect(shown != nullptr, "a shown toast is held");
            expect(std::wstring(name) == L"well-formed", "a malformed toast fails");
        } catch (const ToastCallError& error) {
            std::printf("corvane_toast_smoke: the %ls toast failed cleanly: %s\n", name, error.what());
            expect(error.hresult() < 0, "a failed call carries a failure HRESULT");
        }
    }
}

}  // namespace

int main() {
    checkShortcutNames();
    checkRefusedIdentities();
    try {
        enterWindowsRuntime();
    } catch (const ToastCallError& error) {
        std::fprintf(stderr, "corvane_toast_smoke: FAILED: %s\n", error.what());
        return 1;
    }
    checkRegistration();
    checkToast();
    if (failures == 0) {
        std::printf("corvane_toast_smoke: all expectations hold\n");
    }
    return failures == 0 ? 0 : 1;
}
