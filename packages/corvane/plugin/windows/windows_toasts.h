#pragma once

// Shows toasts through the Windows Runtime and reports what becomes of them. Needs no Qt and
// declares no Windows types, so that the channel side stays free of them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace corvane::windows_toast {

enum class ToastEventKind { activated, dismissedByUser, dismissedByApp, dismissedByTimeout, failed };

struct ToastEvent {
    ToastEventKind kind = ToastEventKind::activated;
    std::wstring arguments;      // activated: the activation arguments Windows reports
    std::int32_t errorCode = 0;  // failed: Windows' HRESULT
};

// Called on whatever thread Windows raises the event on.
using ToastEventSink = std::function<void(const ToastEvent&)>;

struct ToastRequest {
    std::wstring xml;
    std::wstring tag;
    std::wstring group;
    std::wstring applicationId;
};

// A toast handed to Windows. Holding it keeps its event subscriptions; letting it go ends them.
class ShownToast {
public:
    struct State;
    explicit ShownToast(std::unique_ptr<State> state);
    ShownToast(const ShownToast&) = delete;
    ShownToast& operator=(const ShownToast&) = delete;
    ~ShownToast();

private:
    std::unique_ptr<State> _state;
};

// Joins the calling thread to the Windows Runtime once (a thread whose COM is already set up in
// another mode is fine). Throws ToastCallError.
void enterWindowsRuntime();

// Loads the XML, creates the toast with its tag and group, subscribes to its events and shows it
// through the notifier of the application ID. Throws ToastCallError naming the step that failed.
std::unique_ptr<ShownToast> showWindowsToast(const ToastRequest& request, ToastEventSink sink);

}  // namespace corvane::windows_toast
