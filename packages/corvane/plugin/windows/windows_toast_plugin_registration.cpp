// The plug-in's registration on Windows: the toast plug-in serves the "windows_notification"
// channel.

#include "corvane_plugin.h"
#include "windows/windows_toast_plugin.h"

#include <QCoreApplication>

using corvane::ChannelValue;

namespace {

const QString kToastChannel = QStringLiteral("windows_notification");

corvane::MethodChannelHub& toastHubOr(corvane::MethodChannelHub* hub) {
    return hub ? *hub : corvane::MethodChannelHub::instance();
}

}  // namespace

void registerCorvanePlugin(corvane::MethodChannelHub* hub) {
    corvane::MethodChannelHub& target = toastHubOr(hub);
    if (!hub) {
        // The toasts it holds are Windows Runtime objects: they go before the application does,
        // not with the process-wide hub at exit.
        static const bool cleanupAdded = [] {
            qAddPostRoutine([] { unregisterCorvanePlugin(); });
            return true;
        }();
        Q_UNUSED(cleanupAdded);
    }
    // Lives as long as its channel: replaced or taken off only through these two calls.
    auto plugin = std::make_shared<WindowsToastPlugin>(target);
    target.setPluginHandler(kToastChannel, [plugin](QString method, ChannelValue arguments) {
        return plugin->handle(std::move(method), std::move(arguments));
    });
}

void unregisterCorvanePlugin(corvane::MethodChannelHub* hub) {
    toastHubOr(hub).setPluginHandler(kToastChannel, {});
}
