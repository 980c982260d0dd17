/*
 * Asks WinINet for the proxy set by hand in the system and copies its server and bypass lists into
 * Qt strings. A library or function that cannot be found throws, while a failed query or another
 * access type gives no settings. The texts WinINet allocates are released on each path after a
 * successful query.
 */
#include "platform/system_proxy_settings.h"

#include "shared/utils/app_errors.h"

#include <windows.h>

// WinINet is looked up on every read rather than linked, so that the program starts even where
// the library is missing; a missing library or function is a read failure.
namespace {

constexpr DWORD kInternetOptionProxy = 38;
constexpr DWORD kInternetOpenTypeProxy = 3;

// WinINet fills this by memory layout, so the order and types of the fields must stay as they are.
struct InternetProxyInfo {
    DWORD accessType;
    LPCWSTR proxy;
    LPCWSTR proxyBypass;
};

using QueryOption = BOOL(WINAPI*)(void*, DWORD, void*, DWORD*);
using FreeGlobal = HGLOBAL(WINAPI*)(HGLOBAL);

// Holds a loaded library for its lifetime; copying is barred because two owners would free one
// handle twice.
class Library {
public:
    explicit Library(const wchar_t* name) : _handle(LoadLibraryW(name)) {
        if (!_handle) {
            throw StateError(QStringLiteral("could not load the system proxy library"));
        }
    }
    // Runs only after a successful load, since a throwing constructor leaves no object to destroy;
    // the handle is therefore not null here.
    ~Library() { FreeLibrary(_handle); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The caller names the function's type and nothing checks it, so it must match the real
    // signature. The pointer is valid only while this object lives.
    template <typename Function>
    Function function(const char* name) const {
        auto address = GetProcAddress(_handle, name);
        if (!address) {
            throw StateError(QStringLiteral("missing system function ") + QLatin1String(name));
        }
        return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    }

private:
    HMODULE _handle;
};

}  // namespace

std::optional<SystemProxySettings> readSystemProxySettings() {
    const Library wininet(L"wininet.dll");
    const Library kernel32(L"kernel32.dll");
    const auto queryOption = wininet.function<QueryOption>("InternetQueryOptionW");
    const auto freeGlobal = kernel32.function<FreeGlobal>("GlobalFree");

    // Zeroed so that a text WinINet leaves unset stays null and is skipped by the release.
    InternetProxyInfo info{};
    DWORD length = sizeof(info);
    if (!queryOption(nullptr, kInternetOptionProxy, &info, &length)) {
        return std::nullopt;
    }
    // WinINet hands the two texts over to the caller, whatever the access type.
    auto release = [&] {
        if (info.proxy) {
            freeGlobal(const_cast<LPWSTR>(info.proxy));
        }
        if (info.proxyBypass) {
            freeGlobal(const_cast<LPWSTR>(info.proxyBypass));
        }
    };
    if (info.accessType != kInternetOpenTypeProxy) {
        release();
        return std::nullopt;
    }
    SystemProxySettings settings;
    // Copying allocates and may throw; the texts must be freed then too.
    try {
        settings.proxyList = info.proxy ? QString::fromWCharArray(info.proxy) : QString();
        settings.bypassList = info.proxyBypass ? QString::fromWCharArray(info.proxyBypass) : QString();
    } catch (...) {
        release();
        throw;
    }
    release();
    return settings;
}
