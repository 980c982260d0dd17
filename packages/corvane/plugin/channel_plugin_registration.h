#pragma once

#include "corvane/method_channel.h"
#include "corvane_plugin.h"

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <memory>
#include <utility>

#include <qcoro/qcorotask.h>

namespace corvane_plugin {

inline corvane::MethodChannelHub& hubOr(corvane::MethodChannelHub* hub) {
    return hub ? *hub : corvane::MethodChannelHub::instance();
}

// Makes a new `Plugin` serve `channel` of `hub` (the process-wide hub when none is given). What a
// plug-in holds (a session-bus connection, Windows Runtime objects) must go before the
// application does, so on the process-wide hub it is taken off by a routine that runs when the
// application ends, not with the hub at exit.
template <typename Plugin>
void serveChannel(corvane::MethodChannelHub* hub, const QString& channel) {
    corvane::MethodChannelHub& target = hubOr(hub);
    if (!hub) {
        static const bool cleanupAdded = [] {
            qAddPostRoutine([] { unregisterCorvanePlugin(); });
            return true;
        }();
        Q_UNUSED(cleanupAdded);
    }
    // Lives as long as its channel: replaced or taken off only through the two calls of
    // corvane_plugin.h.
    auto plugin = std::make_shared<Plugin>(target);
    target.setPluginHandler(channel, [plugin](QString method, corvane::ChannelValue arguments) {
        return plugin->handle(std::move(method), std::move(arguments));
    });
}

// Tells the application of an event on `channel` without waiting: the application handles its
// events on its own time, and its failures concern no plug-in.
inline void tellApplication(corvane::MethodChannelHub& hub, QString channel, QString method,
                            corvane::ChannelValue arguments) {
    [](corvane::MethodChannelHub& target, QString name, QString event, corvane::ChannelValue values) -> QCoro::Task<> {
        try {
            co_await target.callApplication(std::move(name), std::move(event), std::move(values));
        } catch (const std::exception&) {
        }
    }(hub, std::move(channel), std::move(method), std::move(arguments));
}

}  // namespace corvane_plugin
