/*
 * Routes named calls between the application and its plug-ins through two tables keyed by channel
 * name, one for each direction. Both directions look up a handler and run it through the same
 * wrapper, which gives failures one form; they differ in what an unserved channel means.
 * MethodChannel ties one name to a hub, so its calls go to the plug-in table and its handler goes
 * into the application table.
 */
#include "corvane/method_channel.h"

#include "corvane/channel_error.h"

namespace corvane {

MethodChannelHub& MethodChannelHub::instance() {
    static MethodChannelHub hub;
    return hub;
}

void MethodChannelHub::setPluginHandler(const QString& channel, MethodHandler handler) {
    if (handler) {
        _plugins.insert(channel, std::move(handler));
    } else {
        // Removing the entry, rather than storing an empty function, keeps hasPlugin() truthful.
        _plugins.remove(channel);
    }
}

void MethodChannelHub::setApplicationHandler(const QString& channel, MethodHandler handler) {
    if (handler) {
        _applicationHandlers.insert(channel, std::move(handler));
    } else {
        _applicationHandlers.remove(channel);
    }
}

QCoro::Task<ChannelValue> MethodChannelHub::call(MethodHandler handler, QString method, ChannelValue arguments) {
    // The handler is copied into this frame: a handler replaced while its call runs stays alive.
    try {
        // Awaiting inside the try also catches a failure raised after the handler has suspended;
        // handing its task straight back would bypass the catch blocks.
        co_return co_await handler(std::move(method), std::move(arguments));
    } catch (const ChannelError&) {
        // Passed on unchanged so that the caller still sees the handler's own code and details.
        throw;
    } catch (const std::exception& error) {
        throw ChannelError(QStringLiteral("error"), QString::fromUtf8(error.what()));
    }
}

QCoro::Task<ChannelValue> MethodChannelHub::callPlugin(QString channel, QString method, ChannelValue arguments) {
    // An unknown channel yields an empty function, which the test below turns into
    // "unimplemented".
    const MethodHandler handler = _plugins.value(channel);
    if (!handler) {
        throw ChannelError(QStringLiteral("unimplemented"), QStringLiteral("No implementation found for method ") +
                                                                method + QStringLiteral(" on channel ") + channel);
    }
    co_return co_await call(handler, std::move(method), std::move(arguments));
}

QCoro::Task<ChannelValue> MethodChannelHub::callApplication(QString channel, QString method, ChannelValue arguments) {
    const MethodHandler handler = _applicationHandlers.value(channel);
    if (!handler) {
        co_return ChannelValue();
    }
    co_return co_await call(handler, std::move(method), std::move(arguments));
}

MethodChannel::MethodChannel(QString name, MethodChannelHub* hub) : _name(std::move(name)), _hub(hub) {}

QCoro::Task<ChannelValue> MethodChannel::invokeMethod(QString method, ChannelValue arguments) const {
    co_return co_await hub().callPlugin(_name, std::move(method), std::move(arguments));
}

void MethodChannel::setMethodCallHandler(MethodHandler handler) const {
    hub().setApplicationHandler(_name, std::move(handler));
}

}  // namespace corvane
