/*
 * Keeps the plug-in's calls in file-level state, so a test can arm a failure, drive the plug-in
 * and then read what arrived. Registrations and toasts are appended in call order, and a toast's
 * position in that list is the index that raise takes. The count of held toasts follows the
 * construction and destruction of ShownToast objects instead. Tests call reset first, because the
 * lists outlive a single test.
 */
#include "fake_windows_toasts.h"

#include "windows/toast_call_error.h"

#include <stdexcept>
#include <thread>

namespace toast = corvane::windows_toast;

namespace fake_windows_toasts {

namespace {

std::vector<toast::ApplicationIdentity> registered;
std::vector<Shown> shownToasts;
std::optional<std::int32_t> registrationFailure;
std::optional<std::int32_t> showFailure;
int heldToasts = 0;

}  // namespace

// Leaves heldToasts alone: that count belongs to live ShownToast objects, whose destructors still
// lower it.
void reset() {
    registered.clear();
    shownToasts.clear();
    registrationFailure.reset();
    showFailure.reset();
}

void failNextRegistration(std::int32_t hresult) {
    registrationFailure = hresult;
}
void failNextShow(std::int32_t hresult) {
    showFailure = hresult;
}
const std::vector<toast::ApplicationIdentity>& registrations() {
    return registered;
}
const std::vector<Shown>& shown() {
    return shownToasts;
}
int held() {
    return heldToasts;
}

void raise(std::size_t index, const toast::ToastEvent& event) {
    // The record keeps its sink after the ShownToast is destroyed, so late events can be raised
    // too; at() throws for an unknown index.
    const toast::ToastEventSink sink = shownToasts.at(index).sink;
    std::thread([sink, event] { sink(event); }).join();
}

}  // namespace fake_windows_toasts

namespace corvane::windows_toast {

struct ShownToast::State {};

ShownToast::ShownToast(std::unique_ptr<State> state) : _state(std::move(state)) {
    ++fake_windows_toasts::heldToasts;
}
ShownToast::~ShownToast() {
    --fake_windows_toasts::heldToasts;
}

void enterWindowsRuntime() {}

void registerApplicationIdentity(const ApplicationIdentity& identity) {
    if (identity.id.find(L' ') != std::wstring::npos) {
        throw std::invalid_argument("the application user model ID must not hold a space");
    }
    // Taking and clearing the failure in one step limits it to a single call, and throwing before
    // push_back keeps refused registrations out of the record.
    if (const auto failure = std::exchange(fake_windows_toasts::registrationFailure, std::nullopt)) {
        throw ToastCallError("Creating the application ID's registry key", *failure);
    }
    fake_windows_toasts::registered.push_back(identity);
}

std::wstring shortcutFileName(const std::wstring& displayName) {
    return displayName + L".lnk";
}

std::unique_ptr<ShownToast> showWindowsToast(const ToastRequest& request, ToastEventSink sink) {
    if (const auto failure = std::exchange(fake_windows_toasts::showFailure, std::nullopt)) {
        throw ToastCallError("Creating the XmlDocument", *failure);
    }
    fake_windows_toasts::shownToasts.push_back({request, std::move(sink)});
    return std::make_unique<ShownToast>(std::make_unique<ShownToast::State>());
}

}  // namespace corvane::windows_toast
