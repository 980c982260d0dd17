/*
 * Walks from a path to the shell's item for it, then to its parent folder, to the item's context
 * menu and to the share verb. Each step needs the one before, and the first failure leaves its
 * text in `error` and skips the rest, while the cleanup still runs.
 */
#include "shell_share.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
struct Released {
    // The shell calls write straight into this field; it stays null when they give nothing, and
    // the destructor then does nothing.
    T* object = nullptr;
    ~Released() {
        if (object) {
            object->Release();
        }
    }
};

bool failed(HRESULT result, const wchar_t* step, std::wstring& error) {
    if (SUCCEEDED(result)) {
        return false;
    }
    // "0x", eight digits and the ending null take 11 of the 16 characters.
    wchar_t code[16];
    wsprintfW(code, L"0x%08lX", static_cast<unsigned long>(result));
    error = std::wstring(step) + L" failed (" + code + L")";
    return true;
}

}  // namespace

bool showShellShare(HWND owner, const std::wstring& path, std::wstring& error) {
    PIDLIST_ABSOLUTE item = nullptr;
    if (failed(SHParseDisplayName(path.c_str(), nullptr, &item, 0, nullptr), L"Finding the file", error)) {
        return false;
    }
    Released<IShellFolder> folder;
    // Points into `item` rather than owning memory, so `item` must stay allocated until the menu
    // has been asked for.
    PCUITEMID_CHILD child = nullptr;
    const HRESULT bound = SHBindToParent(item, IID_IShellFolder, reinterpret_cast<void**>(&folder.object), &child);
    Released<IContextMenu> menu;
    bool shown = false;
    // The && matters: `folder.object` may be used only once binding has succeeded.
    if (!failed(bound, L"Opening the file's folder", error) &&
        !failed(folder.object->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr,
                                             reinterpret_cast<void**>(&menu.object)),
                L"Asking for the file's menu", error)) {
        // The share entry's handler is loaded with the menu; the verb then reaches it by name.
        HMENU entries = CreatePopupMenu();
        if (!failed(menu.object->QueryContextMenu(entries, 0, 1, 0x7FFF, CMF_NORMAL), L"Building the file's menu",
                    error)) {
            // The extended structure is passed as the basic one; cbSize and the Unicode flag tell
            // the shell to read the wide verb.
            CMINVOKECOMMANDINFOEX invoke{};
            invoke.cbSize = sizeof(invoke);
            invoke.fMask = CMIC_MASK_UNICODE;
            invoke.hwnd = owner;
            invoke.lpVerb = "Windows.ModernShare";
            invoke.lpVerbW = L"Windows.ModernShare";
            invoke.nShow = SW_SHOWNORMAL;
            shown = !failed(menu.object->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&invoke)),
                            L"Opening the share sheet", error);
        }
        DestroyMenu(entries);
    }
    CoTaskMemFree(item);
    return shown;
}
