/*
 * Answers the channel's method calls and turns what Windows reports about a toast into events for
 * the application. A toast gets a serial number: _shown keeps its data under the serial, and
 * _serialByKey finds the serial by tag and group. showToast fills both maps once Windows has taken
 * the toast. The sink carries the serial back to the UI thread, where onToastEvent takes the entry
 * out and sendEvent tells the application, so a toast reports at most one event. The maps have no
 * lock, so method calls must come on the UI thread too.
 */
#include "windows/windows_toast_plugin.h"

#include "channel_plugin_registration.h"
#include "corvane/channel_error.h"
#include "windows/app_user_model_registration.h"
#include "windows/toast_call_error.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <stdexcept>

using corvane::ChannelError;
using corvane::ChannelValue;
namespace toast = corvane::windows_toast;

namespace {

Q_LOGGING_CATEGORY(windowsToastLog, "corvane.toast")

const QString kToastEventChannel = QStringLiteral("windows_notification");

// An absent key and a null both give nullopt; a value of another type is an error and not ignored.
std::optional<QString> optionalText(const ChannelValue& arguments, const char* key) {
    const auto found = arguments.find(key);
    if (found == arguments.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw ChannelError(QStringLiteral("bad_arguments"), QStringLiteral("%1 must be text").arg(QLatin1String(key)));
    }
    return QString::fromStdString(found->get<std::string>());
}

// Empty text counts as given and passes here.
QString requiredText(const ChannelValue& arguments, const char* key) {
    std::optional<QString> value = optionalText(arguments, key);
    if (!value) {
        throw ChannelError(QStringLiteral("bad_arguments"), QStringLiteral("%1 is missing").arg(QLatin1String(key)));
    }
    return *value;
}

void requireMap(const ChannelValue& arguments, const QString& method) {
    if (!arguments.is_object()) {
        throw ChannelError(QStringLiteral("bad_arguments"), method + QStringLiteral(" takes a map"));
    }
}

QString eventName(toast::ToastEventKind kind) {
    switch (kind) {
    case toast::ToastEventKind::activated: return QStringLiteral("activated");
    case toast::ToastEventKind::dismissedByApp: return QStringLiteral("dismissedByApp");
    case toast::ToastEventKind::dismissedByTimeout: return QStringLiteral("dismissedByTimeout");
    // A failed toast would land here too, but onToastEvent returns before it asks for a name.
    default: return QStringLiteral("dismissedByUser");
    }
}

}  // namespace

WindowsToastPlugin::WindowsToastPlugin(corvane::MethodChannelHub& hub) : _hub(hub) {}

// The arguments are taken by value so that they live in the coroutine's frame. A ChannelError
// thrown by a method leaves through the returned task.
QCoro::Task<ChannelValue> WindowsToastPlugin::handle(QString method, ChannelValue arguments) {
    if (method == QLatin1String("register_aumid")) {
        registerAumid(arguments);
    } else if (method == QLatin1String("init")) {
        // Each toast subscribes to its own events when it is shown: nothing to set up.
    } else if (method == QLatin1String("show_toast")) {
        showToast(arguments);
    } else {
        throw ChannelError(QStringLiteral("unimplemented"), QStringLiteral("Unknown method ") + method);
    }
    co_return ChannelValue();
}

void WindowsToastPlugin::registerAumid(const ChannelValue& arguments) {
    requireMap(arguments, QStringLiteral("register_aumid"));
    const QString id = requiredText(arguments, "aumid");
    const toast::ApplicationIdentity identity{id.toStdWString(), requiredText(arguments, "display_name").toStdWString(),
                                              optionalText(arguments, "icon_path").value_or(QString()).toStdWString()};
    try {
        toast::registerApplicationIdentity(identity);
    } catch (const std::invalid_argument& error) {
        throw ChannelError(QStringLiteral("bad_arguments"), QString::fromUtf8(error.what()));
    } catch (const toast::ToastCallError& error) {
        qCWarning(windowsToastLog).noquote()
            << QStringLiteral("Could not register the application ID %1 with Windows: %2")
                   .arg(id, QString::fromUtf8(error.what()));
        throw ChannelError(QStringLiteral("register_failed"), QString::fromUtf8(error.what()));
    }
    // Set after success, so that a failed registration leaves the earlier ID as the default of
    // show_toast.
    _applicationId = id;
}

void WindowsToastPlugin::showToast(const ChannelValue& arguments) {
    requireMap(arguments, QStringLiteral("show_toast"));
    const QString tag = requiredText(arguments, "tag");
    const QString group = optionalText(arguments, "group").value_or(QString());
    // The registered ID stands in when the key is absent or null; an empty text does not fall back
    // and is refused below.
    const QString applicationId = optionalText(arguments, "application_id").value_or(_applicationId);
    if (applicationId.isEmpty()) {
        throw ChannelError(QStringLiteral("bad_arguments"), QStringLiteral("show_toast needs an application ID"));
    }
    auto shown = std::make_shared<Shown>();
    shown->payload = optionalText(arguments, "payload").value_or(QStringLiteral("{}"));
    shown->launch = optionalText(arguments, "launch");
    shown->tag = tag;
    // The line break keeps the parts apart: tag "a" with group "bc" and tag "ab" with group "c"
    // would otherwise share the key "abc".
    shown->key = tag + QLatin1Char('\n') + group;

    // Taken before showing because the sink needs it; a failed call leaves a gap, which is fine
    // for numbers that need only differ.
    const quint64 serial = _nextSerial++;
    const toast::ToastRequest request{requiredText(arguments, "template").toStdWString(), tag.toStdWString(),
                                      group.toStdWString(), applicationId.toStdWString()};
    try {
        // Neither map is touched until this returns, so a failure leaves the entry of an earlier
        // toast with the same key as it was.
        shown->toast = toast::showWindowsToast(request, sinkFor(serial));
    } catch (const toast::ToastCallError& error) {
        qCWarning(windowsToastLog).noquote()
            << QStringLiteral("Could not show the toast %1: %2").arg(tag, QString::fromUtf8(error.what()));
        throw ChannelError(QStringLiteral("show_failed"), QString::fromUtf8(error.what()));
    }
    // Windows puts a toast of the same tag and group in the place of the earlier one, which then
    // has nothing more to report.
    if (const auto earlier = _serialByKey.constFind(shown->key); earlier != _serialByKey.constEnd()) {
        // Letting go of the entry destroys its ShownToast and with it the subscriptions; an event
        // of it that is already queued finds no entry and is ignored.
        _shown.remove(*earlier);
    }
    _serialByKey.insert(shown->key, serial);
    _shown.insert(serial, shown);
}

// weak_from_this needs the plug-in to be owned by a shared_ptr; without one the pointer is empty
// and the events are dropped.
toast::ToastEventSink WindowsToastPlugin::sinkFor(quint64 serial) {
    // Windows raises the events on a thread of its own: they are handed to the UI thread, where
    // the plug-in may be gone by then.
    return [plugin = weak_from_this(), serial](const toast::ToastEvent& event) {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            // Queued delivery also keeps the order: an event raised while showToast still runs on
            // the UI thread is handled after the entry is in the maps.
            QMetaObject::invokeMethod(
                application,
                [plugin, serial, event] {
                    if (const auto alive = plugin.lock()) {
                        alive->onToastEvent(serial, event);
                    }
                },
                Qt::QueuedConnection);
        }
    };
}

void WindowsToastPlugin::onToastEvent(quint64 serial, const toast::ToastEvent& event) {
    // Taking the entry out lets the first event win: a dismissal that follows a click finds
    // nothing.
    const std::shared_ptr<Shown> shown = _shown.take(serial);
    if (!shown) {
        return;
    }
    // value gives 0 for an unknown key, which matches no toast, as the serials start at 1.
    if (_serialByKey.value(shown->key) == serial) {
        _serialByKey.remove(shown->key);
    }
    // Goes to the log alone, since show_toast has already returned its answer by then.
    if (event.kind == toast::ToastEventKind::failed) {
        qCWarning(windowsToastLog).noquote()
            << QStringLiteral("Windows could not show the toast %1 (HRESULT 0x%2)")
                   .arg(shown->tag)
                   .arg(static_cast<quint32>(event.errorCode), 8, 16, QLatin1Char('0'));
        return;
    }
    sendEvent(eventName(event.kind), *shown, QString::fromStdWString(event.arguments));
}

void WindowsToastPlugin::sendEvent(const QString& event, const Shown& shown, const QString& activationArguments) {
    ChannelValue arguments = ChannelValue::object();
    arguments["payload"] = shown.payload.toStdString();
    // The toast carries no launch text of its own: the one it was shown with stands in.
    if (!activationArguments.isEmpty()) {
        arguments["arguments"] = activationArguments.toStdString();
    } else {
        // Dismissals have no activation arguments and so carry the launch text too; without one
        // the value is null.
        arguments["arguments"] = shown.launch ? ChannelValue(shown.launch->toStdString()) : ChannelValue(nullptr);
    }
    arguments["user_input"] = ChannelValue::object();
    corvane_plugin::tellApplication(_hub, kToastEventChannel, event, std::move(arguments));
}
