/*
 * Validates and forwards: registration checks its arguments here, while callback setup and toast
 * display go straight to a backend, either the one given at construction or the process-wide one.
 * Every operation is a coroutine, so backend failures and argument errors alike reach the caller
 * when it awaits the task.
 */
#include "corvane/windows_notification.h"

#include "corvane/channel_error.h"

namespace corvane {

WindowsNotification::WindowsNotification(QString applicationId, WindowsNotificationPlatform* platform)
    : _applicationId(std::move(applicationId)), _platform(platform) {}

WindowsNotificationPlatform& WindowsNotification::platform() const {
    return _platform ? *_platform : WindowsNotificationPlatform::instance();
}

QCoro::Task<> WindowsNotification::registerAumid(QString aumid, QString displayName, std::optional<QString> iconPath,
                                                 WindowsNotificationPlatform* platform) {
    if (aumid.contains(QLatin1Char(' '))) {
        throw ArgumentError(QStringLiteral("aumid"), QStringLiteral("must not contain whitespace"), aumid);
    }
    if (displayName.trimmed().isEmpty()) {
        throw ArgumentError(QStringLiteral("displayName"), QStringLiteral("must not be empty"), displayName);
    }
    WindowsNotificationPlatform& backend = platform ? *platform : WindowsNotificationPlatform::instance();
    co_await backend.registerAumid(std::move(aumid), std::move(displayName), std::move(iconPath));
}

QCoro::Task<> WindowsNotification::setCallback(NotificationCallback callback) {
    // Initialisation has to finish before the callback is handed over; if it throws, the callback
    // is not set.
    co_await platform().init();
    co_await platform().setCallback(std::move(callback));
}

QCoro::Task<> WindowsNotification::showNotificationPluginTemplate(NotificationMessage message) {
    co_await platform().showPluginTemplate(std::move(message), _applicationId);
}

}  // namespace corvane
