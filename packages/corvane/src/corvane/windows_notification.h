#pragma once

#include "corvane/windows_notification_platform.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace corvane {

// The facade an application uses: bound to one application user model ID.
class WindowsNotification {
public:
    // `platform` empty: the process-wide backend.
    explicit WindowsNotification(QString applicationId, WindowsNotificationPlatform* platform = nullptr);

    const QString& applicationId() const { return _applicationId; }

    // Registers the ID with the system under `displayName` (and an icon). An ID with a space in
    // it, or a display name that is empty after trimming, fails with ArgumentError before
    // anything is sent.
    static QCoro::Task<> registerAumid(QString aumid, QString displayName,
                                       std::optional<QString> iconPath = std::nullopt,
                                       WindowsNotificationPlatform* platform = nullptr);
    // Readies the backend, then hands it the callback of the toasts' events.
    QCoro::Task<> setCallback(NotificationCallback callback);
    QCoro::Task<> showNotificationPluginTemplate(NotificationMessage message);

private:
    WindowsNotificationPlatform& platform() const;

    QString _applicationId;
    WindowsNotificationPlatform* _platform;
};

}  // namespace corvane
