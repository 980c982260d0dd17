#pragma once

#include "shared/models/download_item.h"

#include <corvane/notification_event.h>
#include <corvane/notification_message.h>
#include <corvane/windows_notification.h>

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class ThumbnailCacheService;

// Shows one desktop notification per download that finished while the window was not in front,
// and turns a click on one into the shell's way back to the downloads screen. One per process.
class WindowsDownloadNotificationService {
public:
    using Action = std::function<QCoro::Task<>()>;

    static constexpr const char* applicationId = "Quillet.Tavrane";
    static constexpr const char* displayName = "Tavrane";
    static constexpr const char* openDownloadsLaunch = "open-downloads";

    // A notification's picture is the download's cached thumbnail from `thumbnails`;
    // `platform` empty: the notification client's own.
    explicit WindowsDownloadNotificationService(ThumbnailCacheService& thumbnails,
                                                corvane::WindowsNotificationPlatform* platform = nullptr);

    // Keeps `onActivate` (the last call's wins) and, the first time it succeeds, registers the
    // application with the notification system (with the icon when the file exists) and listens
    // for clicks. A failure reaches the caller and leaves the service unregistered.
    QCoro::Task<> initialize(QString iconPath, Action onActivate);
    bool initialized() const { return _initialized; }

    // One notification for a finished download; nothing before `initialize` has succeeded.
    // Never fails: a failure is logged.
    QCoro::Task<> showDownloadCompleted(DownloadItem item);

    // The notification of a finished download, with its picture.
    static corvane::NotificationMessage messageFor(const DownloadItem& item, std::optional<QString> picture);

private:
    QCoro::Task<std::optional<QString>> notificationImage(const DownloadItem& item);
    void onNotificationEvent(const corvane::NotificationCallbackDetails& details);

    corvane::WindowsNotification _notifications;
    ThumbnailCacheService& _thumbnails;
    corvane::WindowsNotificationPlatform* _platform;
    Action _onActivate;
    bool _initialized = false;
};
