#pragma once

#include <QHash>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

namespace corvane {

// What travels on a channel: a method's arguments and its result, in the channel's standard
// encoding (JSON values; maps keep their keys in insertion order). Null stands for none.
using ChannelValue = nlohmann::ordered_json;

// Serves the calls that arrive on a channel: gives the result, or fails with a ChannelError
// (any other failure reaches the caller as the error "error").
using MethodHandler = std::function<QCoro::Task<ChannelValue>(QString method, ChannelValue arguments)>;

// The named method channels between the application and its native plug-ins, in one process:
// the plug-in serving a channel takes the application's calls on it, and the application takes
// the calls the plug-in sends back. Everything runs on the UI thread.
class MethodChannelHub {
public:
    static MethodChannelHub& instance();

    // The plug-in's side. An empty handler leaves the channel unserved.
    void setPluginHandler(const QString& channel, MethodHandler handler);
    bool hasPlugin(const QString& channel) const { return _plugins.contains(channel); }
    // The application's side: the handler of the calls the plug-in sends back.
    void setApplicationHandler(const QString& channel, MethodHandler handler);

    // A call from the application; fails with ChannelError "unimplemented" when no plug-in
    // serves the channel.
    QCoro::Task<ChannelValue> callPlugin(QString channel, QString method, ChannelValue arguments);
    // A call from the plug-in; a channel the application does not listen to answers null.
    QCoro::Task<ChannelValue> callApplication(QString channel, QString method, ChannelValue arguments);

private:
    static QCoro::Task<ChannelValue> call(MethodHandler handler, QString method, ChannelValue arguments);

    QHash<QString, MethodHandler> _plugins;
    QHash<QString, MethodHandler> _applicationHandlers;
};

// The application's end of one named channel.
class MethodChannel {
public:
    explicit MethodChannel(QString name, MethodChannelHub* hub = nullptr);

    const QString& name() const { return _name; }
    QCoro::Task<ChannelValue> invokeMethod(QString method, ChannelValue arguments = nullptr) const;
    void setMethodCallHandler(MethodHandler handler) const;

private:
    MethodChannelHub& hub() const { return _hub ? *_hub : MethodChannelHub::instance(); }

    QString _name;
    MethodChannelHub* _hub;
};

}  // namespace corvane
