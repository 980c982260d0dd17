/*
 * Builds the exception's message from the step and the HRESULT and keeps the number beside it for
 * callers.
 */
#include "toast_call_error.h"

#include <cstdio>

namespace corvane::windows_toast {

namespace {

std::string describe(const std::string& step, std::int32_t hresult) {
    char code[16];
    // The unsigned cast makes -2147024891 read as 0x80070005.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hresult));
    return step + " failed (HRESULT " + code + ")";
}

}  // namespace

ToastCallError::ToastCallError(const std::string& step, std::int32_t hresult)
    : std::runtime_error(describe(step, hresult)), _hresult(hresult) {}

}  // namespace corvane::windows_toast
