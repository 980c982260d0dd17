#pragma once

#include "windows/app_user_model_registration.h"
#include "windows/windows_toasts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Stands in for the toast plug-in's Windows calls: records what the plug-in asks of Windows,
// fails a call when told to, and raises a toast's events as Windows would, from a thread of its
// own.
namespace fake_windows_toasts {

struct Shown {
    corvane::windows_toast::ToastRequest request;
    corvane::windows_toast::ToastEventSink sink;
};

void reset();
// The next call of the kind fails with this HRESULT (once).
void failNextRegistration(std::int32_t hresult);
void failNextShow(std::int32_t hresult);

const std::vector<corvane::windows_toast::ApplicationIdentity>& registrations();
const std::vector<Shown>& shown();
// How many shown toasts the plug-in still holds.
int held();
// Raises the event of the toast shown as `index` on a thread of its own and waits for the thread.
void raise(std::size_t index, const corvane::windows_toast::ToastEvent& event);

}  // namespace fake_windows_toasts
