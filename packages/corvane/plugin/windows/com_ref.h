#pragma once

#include "toast_call_error.h"

#include <windows.h>

#include <hstring.h>
#include <winstring.h>

#include <string>
#include <utility>

namespace corvane::windows_toast {

// Throws ToastCallError for a failed HRESULT.
inline void check(HRESULT result, const char* step) {
    if (FAILED(result)) {
        throw ToastCallError(step, static_cast<std::int32_t>(result));
    }
}

// Owns one reference to a COM object.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef& other) : _object(other._object) {
        if (_object) {
            _object->AddRef();
        }
    }
    ComRef(ComRef&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ComRef& operator=(ComRef other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }
    ~ComRef() {
        if (_object) {
            _object->Release();
        }
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }
    // Where a call writes a new reference; the one held before is let go first.
    T** put() {
        *this = ComRef();
        return &_object;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    // The same object through another of its interfaces.
    template <typename U>
    ComRef<U> query(const GUID& iid, const char* step) const {
        ComRef<U> other;
        check(_object->QueryInterface(iid, other.putVoid()), step);
        return other;
    }

private:
    T* _object = nullptr;
};

// Owns a Windows Runtime string.
class RuntimeString {
public:
    explicit RuntimeString(const std::wstring& text) {
        check(WindowsCreateString(text.c_str(), static_cast<UINT32>(text.size()), &_string), "WindowsCreateString");
    }
    RuntimeString(const RuntimeString&) = delete;
    RuntimeString& operator=(const RuntimeString&) = delete;
    ~RuntimeString() { WindowsDeleteString(_string); }

    HSTRING get() const { return _string; }

    // The text of a string handed out by a call, which is let go.
    static std::wstring take(HSTRING string) {
        UINT32 length = 0;
        const wchar_t* raw = WindowsGetStringRawBuffer(string, &length);
        std::wstring text(raw ? raw : L"", raw ? length : 0);
        WindowsDeleteString(string);
        return text;
    }

private:
    HSTRING _string = nullptr;
};

}  // namespace corvane::windows_toast
