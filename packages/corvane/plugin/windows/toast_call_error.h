#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace corvane::windows_toast {

// A Windows call of the toast plug-in failed: which step, and the HRESULT it gave.
class ToastCallError : public std::runtime_error {
public:
    ToastCallError(const std::string& step, std::int32_t hresult);
    std::int32_t hresult() const { return _hresult; }

private:
    std::int32_t _hresult;
};

}  // namespace corvane::windows_toast
