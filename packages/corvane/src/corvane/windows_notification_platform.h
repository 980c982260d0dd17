#pragma once

#include "corvane/notification_event.h"
#include "corvane/notification_message.h"

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace corvane {

using NotificationCallback = std::function<void(const NotificationCallbackDetails&)>;

// The backend the facade talks to: the method channel to the native plug-in.
class WindowsNotificationPlatform {
public:
    virtual ~WindowsNotificationPlatform() = default;

    // The process-wide backend (the method channel), made on first use and never replaced.
    static WindowsNotificationPlatform& instance();

    virtual QCoro::Task<> init() = 0;
    virtual QCoro::Task<> setCallback(NotificationCallback callback) = 0;
    virtual QCoro::Task<> showPluginTemplate(NotificationMessage message, QString applicationId) = 0;
    virtual QCoro::Task<> registerAumid(QString aumid, QString displayName, std::optional<QString> iconPath) = 0;
};

}  // namespace corvane
