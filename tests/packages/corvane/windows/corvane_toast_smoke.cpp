// Tries the Windows side of the toast plug-in under wine (or on Windows): the event handlers'
// interface IDs follow from the IDs they are derived from; the shortcut's file name never leaves
// the Programs folder; IDs Windows would refuse are refused before any call; the registration
// sets the process's ID, the ID's registry entry and a Start-menu shortcut that carries the ID (or
// fails with a named step and its HRESULT where the system lacks a piece); showing a toast either
// works or fails the same clean way, never crashing. Prints one line per failed expectation and
// one per Windows call that failed; exit code 0 when all hold.

#include "app_user_model_registration.h"
#include "toast_call_error.h"
#include "windows_toasts.h"
#include "winrt_toast_abi.h"

#include <windows.h>

#include <wincrypt.h>

#include <knownfolders.h>
#include <propkey.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

using namespace corvane::windows_toast;

namespace {

// Counts failed expectations across all checks; main turns it into the exit code.
int failures = 0;

// Notes the failure and goes on, so one failed expectation does not keep the later checks or the
// clean-up from running.
void expect(bool holds, const char* what) {
    if (!holds) {
        ++failures;
        std::fprintf(stderr, "corvane_toast_smoke: FAILED: %s\n", what);
    }
}

// Keep this ID and the display name below apart from those of an installed application:
// checkRegistration ends by deleting the registry key and the shortcut named after them.
const std::wstring kId = L"Quillet.Tavrane.Smoke";
const std::wstring kDisplayName = L"Tavrane Smoke";

// The text goes into signatures that are hashed byte by byte, so the braces, the lower-case digits
// and the leading zeros all matter. It takes 38 characters and the terminator, which fit in the
// 40.
std::string guidText(const GUID& guid) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// The interface ID Windows gives a parameterised interface: a name-based (SHA-1) UUID of its type
// signature in the Windows Runtime's namespace.
GUID parameterisedIid(const std::string& signature) {
    static const std::uint8_t kNamespace[16] = {0x11, 0xf4, 0x7a, 0xd5, 0x7b, 0x73, 0x42, 0xc0,
                                                0xab, 0xae, 0x87, 0x8b, 0x1e, 0x16, 0xad, 0xee};
    std::uint8_t digest[20] = {};
    DWORD length = sizeof digest;
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    // The chain stops at the first failing call, and handles not reached stay 0 for the clean-up
    // below. The namespace must be hashed before the signature, as name-based UUIDs require.
    // CRYPT_VERIFYCONTEXT avoids the need for a stored key container.
    const bool hashed =
        CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash) && CryptHashData(hash, kNamespace, sizeof kNamespace, 0) &&
        CryptHashData(hash, reinterpret_cast<const BYTE*>(signature.data()), static_cast<DWORD>(signature.size()), 0) &&
        CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0);
    expect(hashed, "SHA-1 is at hand");
    // The hash belongs to the provider, so it is destroyed before the provider is released.
    if (hash) {
        CryptDestroyHash(hash);
    }
    if (provider) {
        CryptReleaseContext(provider, 0);
    }
    GUID guid;
    // The digest is read in big-endian order, while a GUID's first three fields are native
    // integers. Shifting gives the right value where copying the bytes would swap them: 01 02 03
    // 04 becomes 0x01020304. Only the first 16 of the 20 digest bytes are used.
    guid.Data1 = (std::uint32_t(digest[0]) << 24) | (std::uint32_t(digest[1]) << 16) | (std::uint32_t(digest[2]) << 8) |
                 digest[3];
    guid.Data2 = static_cast<std::uint16_t>((digest[4] << 8) | digest[5]);
    // The top four bits are replaced by the version, 5 for SHA-1 names: 0xabcd becomes 0x5bcd.
    guid.Data3 = static_cast<std::uint16_t>((((digest[6] << 8) | digest[7]) & 0x0fff) | 0x5000);
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = digest[8 + i];
    }
    // The top two bits are set to 10, the variant of standard UUIDs: 0xff becomes 0xbf.
    guid.Data4[0] = static_cast<std::uint8_t>((guid.Data4[0] & 0x3f) | 0x80);
    return guid;
}

// The toast's event handler IDs agree with the IDs of the toast and of the dismissal's arguments
// they are derived from.
void checkHandlerIds() {
    namespace wt = corvane::winrt_toast;
    // Left open on purpose: each use below appends the sender's and the arguments' signatures and
    // the closing parenthesis. A runtime class is written as its name and its default interface's
    // ID, so a wrong digit in either toast ID changes the hash.
    const std::string handler = "pinterface({9de1c534-6ae1-11e0-84e1-18a905bcc53f};";
    const std::string toast =
        "rc(Windows.UI.Notifications.ToastNotification;" + guidText(wt::kIidToastNotification) + ")";
    const std::string dismissed =
        "rc(Windows.UI.Notifications.ToastDismissedEventArgs;" + guidText(wt::kIidToastDismissedEventArgs) + ")";
    expect(IsEqualGUID(parameterisedIid(handler + toast + ";cinterface(IInspectable))"), wt::kIidToastActivatedHandler),
           "the activation handler's ID");
    expect(IsEqualGUID(parameterisedIid(handler + toast + ";" + dismissed + ")"), wt::kIidToastDismissedHandler),
           "the dismissal handler's ID");
}

void checkShortcutNames() {
    // Separators, reserved characters and the tab each become an underscore, so the path in the
    // second case stays a single file name. Trailing dots and spaces go, as in "Name. ", and a
    // name made of dots alone comes out as "_".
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
    // In turn: an empty ID, a space, a backslash, 129 characters where Windows allows 128, and an
    // empty display name. A backslash would also split the registry path the ID is appended to,
    // naming a nested key.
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
    // The size goes in as bytes, not characters. A missing value, one of another type or one too
    // long for the buffer gives an empty string, which then fails the caller's comparison.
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
    // The caller must free the folder's text whether or not the lookup succeeded; freeing null
    // does nothing.
    CoTaskMemFree(folder);
    return path;
}

// The ID the shortcut carries; none where the system cannot read it back (wine's shell link
// takes the property and keeps nothing).
std::optional<std::wstring> shortcutId(const std::wstring& path) {
    std::optional<std::wstring> id;
    IShellLinkW* link = nullptr;
    // Needs COM to be initialised on this thread, which is why main enters the Windows Runtime
    // before the registration check.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return id;
    }
    IPersistFile* file = nullptr;
    IPropertyStore* properties = nullptr;
    // The shortcut is loaded before its property store is asked for, so the values read are those
    // of the file. A step that fails leaves the later pointers null, and the releases below check
    // for that.
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
        SUCCEEDED(link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&properties)))) {
        PROPVARIANT value;
        PropVariantInit(&value);
        const HRESULT read = properties->GetValue(PKEY_AppUserModel_ID, &value);
        // Two outcomes are kept apart: E_NOTIMPL leaves no ID, which the caller reports without
        // counting a failure, while any other failure or a value that is not a string gives an
        // empty ID, which fails the comparison with kId.
        if (read != E_NOTIMPL) {
            id = SUCCEEDED(read) && value.vt == VT_LPWSTR ? value.pwszVal : L"";
        }
        // Frees the string the value holds; id has its own copy by now.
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
            // Leaves the loop, not the function, so the clean-up below also removes what a
            // registration that failed halfway had already written.
            break;
        }
        PWSTR id = nullptr;
        const HRESULT read = GetCurrentProcessExplicitAppUserModelID(&id);
        if (read == E_NOTIMPL) {
            std::printf("corvane_toast_smoke: this system does not read the process's ID back\n");
        } else {
            // The null check comes before the comparison, which would otherwise read through a
            // null pointer.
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
    // The results are ignored because either item may not exist after a failed registration.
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
            // Reaching this line means the toast was accepted, which is wrong for the malformed
            // one. The well-formed one may end up in the handler below without counting as a
            // failure, as long as its HRESULT is negative. The name is wrapped in a string so that
            // the text is compared, not the pointers.
            expect(std::wstring(name) == L"well-formed", "a malformed toast fails");
        } catch (const ToastCallError& error) {
            std::printf("corvane_toast_smoke: the %ls toast failed cleanly: %s\n", name, error.what());
            expect(error.hresult() < 0, "a failed call carries a failure HRESULT");
        }
    }
}

}  // namespace

// The first three checks run before the runtime is entered, so they give results even on a system
// where entering it fails. In that case the program ends with 1 without trying the registration or
// a toast.
int main() {
    checkHandlerIds();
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
