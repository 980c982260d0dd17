/*
 * Ties the running process, the user's registry and the Start menu to one application ID.
 * registerApplicationIdentity checks the identity first, so that a bad one changes nothing, then
 * joins the thread to the Windows Runtime, sets the process's ID, writes the registry entry and
 * last makes or updates the shortcut. The joining must come before the shortcut, which is built
 * through COM. A failed Windows call throws and ends the sequence there, with the steps before it
 * left in place.
 */
#include "app_user_model_registration.h"

#include "com_ref.h"
#include "windows_toasts.h"

#include <windows.h>

#include <knownfolders.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace corvane::windows_toast {

namespace {

constexpr std::size_t kMaximumIdLength = 128;

void validate(const ApplicationIdentity& identity) {
    if (identity.id.empty() || identity.id.size() > kMaximumIdLength) {
        throw std::invalid_argument("the application user model ID must have 1 to 128 characters");
    }
    // registerIdEntry appends the ID to a key path, where a backslash would split it into nested
    // keys.
    for (const wchar_t c : identity.id) {
        if (c == L' ' || c == L'\\' || c < 0x20) {
            throw std::invalid_argument(
                "the application user model ID must not hold a space, a backslash or a control character");
        }
    }
    if (identity.displayName.empty()) {
        throw std::invalid_argument("the display name must not be empty");
    }
}

// GetModuleFileNameW cuts a path that does not fit and then returns the buffer's size, so a length
// below the size is what proves the path whole. The buffer grows from 260 to 520 to 1040
// characters and so on until that holds.
std::wstring programPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            const HRESULT error = HRESULT_FROM_WIN32(GetLastError());
            throw ToastCallError("Reading the program's path", static_cast<std::int32_t>(error));
        }
        if (length < buffer.size()) {
            return std::wstring(buffer.data(), length);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Registry functions return their error code directly, not through GetLastError; ToastCallError
// wants it as an HRESULT.
void checkRegistry(LSTATUS status, const char* step) {
    if (status != ERROR_SUCCESS) {
        throw ToastCallError(step, static_cast<std::int32_t>(HRESULT_FROM_WIN32(status)));
    }
}

void setRegistryText(HKEY key, const wchar_t* name, const std::wstring& value, const char* step) {
    // The size is in bytes and counts the closing null: a value of 7 characters gives (7 + 1) * 2
    // = 16.
    checkRegistry(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  step);
}

// HKEY_CURRENT_USER\Software\Classes\AppUserModelId\<id>: the name and icon that toasts of the ID
// show.
void registerIdEntry(const ApplicationIdentity& identity) {
    const std::wstring path = L"Software\\Classes\\AppUserModelId\\" + identity.id;
    HKEY key = nullptr;
    checkRegistry(
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
        "Creating the application ID's registry key");
    // Closes the key on leaving the function, also when one of the writes below throws.
    struct KeyCloser {
        HKEY key;
        ~KeyCloser() { RegCloseKey(key); }
    } closer{key};
    setRegistryText(key, L"DisplayName", identity.displayName, "Writing the display name");
    if (!identity.iconPath.empty()) {
        setRegistryText(key, L"IconUri", identity.iconPath, "Writing the icon path");
    } else {
        // Takes away an icon left by an earlier registration; a value that was not there counts as
        // removed.
        const LSTATUS removed = RegDeleteValueW(key, L"IconUri");
        if (removed != ERROR_FILE_NOT_FOUND) {
            checkRegistry(removed, "Removing the icon path");
        }
    }
}

std::wstring programsFolder() {
    PWSTR folder = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Programs, KF_FLAG_CREATE, nullptr, &folder);
    std::wstring path = SUCCEEDED(result) && folder ? folder : L"";
    // Freed before the check can throw; the path is a copy by then, and CoTaskMemFree accepts
    // null.
    CoTaskMemFree(folder);
    check(result, "Finding the Start menu's Programs folder");
    return path;
}

// Gives an empty text when the shortcut has no ID or one of another type; that differs from an ID
// that passed validate, so registerShortcut then writes the ID.
std::wstring shortcutId(IPropertyStore* properties) {
    PROPVARIANT value;
    PropVariantInit(&value);
    std::wstring id;
    if (SUCCEEDED(properties->GetValue(PKEY_AppUserModel_ID, &value)) && value.vt == VT_LPWSTR && value.pwszVal) {
        id = value.pwszVal;
    }
    PropVariantClear(&value);
    return id;
}

// A Start-menu shortcut that carries the ID: made when missing, given the ID when it carries
// another one (a shortcut the installer made keeps its target).
void registerShortcut(const ApplicationIdentity& identity) {
    const std::wstring path = programsFolder() + L"\\" + shortcutFileName(identity.displayName);
    ComRef<IShellLinkW> link;
    check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid()),
          "Creating a shell link");
    // One shell link object is used through three interfaces: IShellLinkW for the target,
    // IPersistFile for the file, IPropertyStore for the ID.
    const auto file = link.query<IPersistFile>(IID_IPersistFile, "Reading the shell link as a file");
    const bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        check(file->Load(path.c_str(), STGM_READWRITE), "Loading the Start menu shortcut");
    } else {
        const std::wstring program = programPath();
        check(link->SetPath(program.c_str()), "Setting the shortcut's target");
        const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
        check(link->SetWorkingDirectory(folder.c_str()), "Setting the shortcut's folder");
        check(link->SetIconLocation(program.c_str(), 0), "Setting the shortcut's icon");
    }
    const auto properties = link.query<IPropertyStore>(IID_IPropertyStore, "Reading the shortcut's properties");
    if (exists && shortcutId(properties.get()) == identity.id) {
        return;
    }
    PROPVARIANT value;
    check(InitPropVariantFromString(identity.id.c_str(), &value), "Preparing the application ID");
    // The result is checked after the clearing, so that a failure does not leak the copied ID.
    const HRESULT set = properties->SetValue(PKEY_AppUserModel_ID, value);
    PropVariantClear(&value);
    check(set, "Setting the shortcut's application ID");
    // Commit puts the ID into the link object; the file changes with the Save that follows.
    check(properties->Commit(), "Committing the shortcut's properties");
    check(file->Save(path.c_str(), TRUE), "Saving the Start menu shortcut");
}

}  // namespace

// "A/B: C." becomes "A_B_ C.lnk": slash and colon are replaced and the trailing dot is dropped.
// ".." loses both dots and becomes "_.lnk".
std::wstring shortcutFileName(const std::wstring& displayName) {
    std::wstring name;
    for (const wchar_t c : displayName) {
        const bool forbidden = c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos;
        name += forbidden ? L'_' : c;
    }
    // Windows drops trailing dots and spaces from file names; a name of only those ("..") would
    // name a folder.
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) {
        name.pop_back();
    }
    if (name.empty()) {
        name = L"_";
    }
    return name + L".lnk";
}

void registerApplicationIdentity(const ApplicationIdentity& identity) {
    validate(identity);
    enterWindowsRuntime();
    check(SetCurrentProcessExplicitAppUserModelID(identity.id.c_str()), "Setting the process's application ID");
    registerIdEntry(identity);
    registerShortcut(identity);
}

}  // namespace corvane::windows_toast
