// The plug-in's registration on Windows: the toast plug-in serves the "windows_notification"
// channel.

#include "channel_plugin_registration.h"
#include "corvane_plugin.h"
#include "windows/windows_toast_plugin.h"

namespace {

const QString kToastChannel = QStringLiteral("windows_notification");

}  // namespace

void registerCorvanePlugin(corvane::MethodChannelHub* hub) {
    corvane_plugin::serveChannel<WindowsToastPlugin>(hub, kToastChannel);
}

void unregisterCorvanePlugin(corvane::MethodChannelHub* hub) {
    corvane_plugin::hubOr(hub).setPluginHandler(kToastChannel, {});
}
