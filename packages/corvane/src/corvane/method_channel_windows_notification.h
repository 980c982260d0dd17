#pragma once

#include "corvane/method_channel.h"
#include "corvane/windows_notification_platform.h"

namespace corvane {

// The backend over the method channel "windows_notification": calls go to the native plug-in;
// the plug-in's events come back as calls named after the NotificationEvent values.
class MethodChannelWindowsNotification : public WindowsNotificationPlatform {
public:
    static constexpr const char* channelName = "windows_notification";

    explicit MethodChannelWindowsNotification(MethodChannelHub* hub = nullptr);

    QCoro::Task<> init() override;
    QCoro::Task<> setCallback(NotificationCallback callback) override;
    QCoro::Task<> showPluginTemplate(NotificationMessage message, QString applicationId) override;
    QCoro::Task<> registerAumid(QString aumid, QString displayName, std::optional<QString> iconPath) override;

    // An event call from the plug-in: passed to the callback when its arguments rebuild a
    // message; a payload of another shape or an unknown event is dropped, malformed arguments
    // fail (answered to the plug-in as the channel's error).
    QCoro::Task<ChannelValue> handleCallbackFromNative(QString method, ChannelValue arguments);

private:
    MethodChannel _channel;
    NotificationCallback _callback;
    bool _handlerInstalled = false;
};

}  // namespace corvane
