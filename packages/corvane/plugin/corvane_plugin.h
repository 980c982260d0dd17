#pragma once

namespace corvane {
class MethodChannelHub;
}

// Makes the notification plug-in serve the "windows_notification" channel of `hub` (the
// process-wide hub when none is given). Registering again replaces the earlier plug-in.
void registerCorvanePlugin(corvane::MethodChannelHub* hub = nullptr);
// Takes the plug-in off the channel again (tests).
void unregisterCorvanePlugin(corvane::MethodChannelHub* hub = nullptr);
