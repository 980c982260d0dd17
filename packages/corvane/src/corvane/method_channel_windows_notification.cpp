/*
 * Turns toast requests into channel calls and the plug-in's event calls into calls of the
 * application's callback. Outgoing data is a JSON map holding the finished XML and, as separate
 * text, the whole message. The plug-in is expected to send that text back with an event, which is
 * how the message is rebuilt without any table of shown toasts. Events reach the application only
 * after setCallback() has been given a callback.
 */
#include "corvane/method_channel_windows_notification.h"

#include "corvane/channel_error.h"
#include "corvane/toast_xml.h"

namespace corvane {

WindowsNotificationPlatform& WindowsNotificationPlatform::instance() {
    // Built on first use with no hub of its own, so its channel falls back to the process-wide
    // hub.
    static MethodChannelWindowsNotification backend;
    return backend;
}

MethodChannelWindowsNotification::MethodChannelWindowsNotification(MethodChannelHub* hub)
    : _channel(QString::fromLatin1(channelName), hub) {}

QCoro::Task<> MethodChannelWindowsNotification::init() {
    co_await _channel.invokeMethod(QStringLiteral("init"));
}

QCoro::Task<> MethodChannelWindowsNotification::setCallback(NotificationCallback callback) {
    // Stored before the handler is installed, so an event finds the callback in place. A later
    // call only swaps this member, and an empty callback makes later events be answered with null.
    _callback = std::move(callback);
    if (!_handlerInstalled) {
        _handlerInstalled = true;
        // The lambda keeps a bare pointer to this object, which must therefore outlive the
        // handler's registration in the hub.
        _channel.setMethodCallHandler([this](QString method, ChannelValue arguments) {
            return handleCallbackFromNative(std::move(method), std::move(arguments));
        });
    }
    co_return;
}

QCoro::Task<> MethodChannelWindowsNotification::showPluginTemplate(NotificationMessage message, QString applicationId) {
    ChannelValue arguments = ChannelValue::object();
    arguments["tag"] = message.tag.toStdString();
    arguments["template"] = buildPluginTemplateXml(message).toStdString();
    // Sent as serialised text, not as a nested map, because handleCallbackFromNative() expects
    // "payload" to come back as a string that it can parse.
    arguments["payload"] = message.toPayloadMap().dump();
    // Unset options leave their key out of the map instead of sending null; an empty but set text
    // is still sent.
    if (message.group) {
        arguments["group"] = message.group->toStdString();
    }
    if (message.launch) {
        arguments["launch"] = message.launch->toStdString();
    }
    arguments["application_id"] = applicationId.toStdString();
    co_await _channel.invokeMethod(QStringLiteral("show_toast"), std::move(arguments));
}

QCoro::Task<> MethodChannelWindowsNotification::registerAumid(QString aumid, QString displayName,
                                                              std::optional<QString> iconPath) {
    ChannelValue arguments = ChannelValue::object();
    arguments["aumid"] = aumid.toStdString();
    arguments["display_name"] = displayName.toStdString();
    if (iconPath) {
        arguments["icon_path"] = iconPath->toStdString();
    }
    co_await _channel.invokeMethod(QStringLiteral("register_aumid"), std::move(arguments));
}

QCoro::Task<ChannelValue> MethodChannelWindowsNotification::handleCallbackFromNative(QString method,
                                                                                     ChannelValue arguments) {
    if (!_callback) {
        co_return ChannelValue();
    }
    // The method name is checked before the arguments, so an unknown event is answered with null
    // even when its arguments are malformed.
    const std::optional<NotificationEvent> event = notificationEventFromWireName(method);
    if (!event) {
        co_return ChannelValue();
    }
    if (!arguments.is_object()) {
        throw ChannelError(QStringLiteral("error"), QStringLiteral("the event's arguments are not a map"));
    }
    // A missing or null payload becomes "{}", which has no "tag"; fromCallbackPayload() then
    // refuses it and the event is dropped like any foreign toast, without an error.
    QString payloadText = QStringLiteral("{}");
    if (const auto payload = arguments.find("payload"); payload != arguments.end() && !payload->is_null()) {
        if (!payload->is_string()) {
            throw ChannelError(QStringLiteral("error"), QStringLiteral("\"payload\" is not text"));
        }
        payloadText = QString::fromStdString(payload->get<std::string>());
    }
    NotificationMessage message;
    try {
        message = NotificationMessage::fromCallbackPayload(payloadText);
    } catch (const PayloadError&) {
        co_return ChannelValue();  // not one of our toasts
    }
    std::optional<QString> activationArguments;
    // Absent or null arguments stay unset, which the callback can tell apart from an empty text.
    if (const auto given = arguments.find("arguments"); given != arguments.end() && !given->is_null()) {
        if (!given->is_string()) {
            throw ChannelError(QStringLiteral("error"), QStringLiteral("\"arguments\" is not text"));
        }
        activationArguments = QString::fromStdString(given->get<std::string>());
    }
    // The input is only checked for its shape, text values under keys; NotificationCallbackDetails
    // has no field that would carry it on.
    if (const auto input = arguments.find("user_input"); input != arguments.end() && !input->is_null()) {
        if (!input->is_object()) {
            throw ChannelError(QStringLiteral("error"), QStringLiteral("\"user_input\" is not a map"));
        }
        for (const auto& [key, value] : input->items()) {
            if (!value.is_string()) {
                throw ChannelError(QStringLiteral("error"),
                                   QStringLiteral("\"user_input\" holds a value that is not text"));
            }
        }
    }
    // A copy: the callback may replace itself while it runs.
    const NotificationCallback callback = _callback;
    // Runs within this call, so the plug-in's answer waits for the callback to return. A standard
    // exception thrown by it reaches the plug-in through the hub as a ChannelError.
    callback(NotificationCallbackDetails{*event, std::move(message), std::move(activationArguments)});
    co_return ChannelValue();
}

}  // namespace corvane
