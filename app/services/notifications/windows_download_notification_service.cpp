/*
 * Turns a finished download into a desktop notification, and a click on one into a run of the
 * stored action. Nothing is shown until initialization has registered the application id and
 * installed the event callback. After that, each finished item gets a picture, is built into a
 * message and goes to the notification client. The launch text written into that message is what
 * the event handler later compares, so both sides must use the same constant.
 */
#include "services/notifications/windows_download_notification_service.h"

#include "services/cache/thumbnail_cache_service.h"
#include "shared/log/app_logger.h"

#include <QDateTime>
#include <QFileInfo>

WindowsDownloadNotificationService::WindowsDownloadNotificationService(ThumbnailCacheService& thumbnails,
                                                                       corvane::WindowsNotificationPlatform* platform)
    : _notifications(QString::fromLatin1(applicationId), platform), _thumbnails(thumbnails), _platform(platform) {}

QCoro::Task<> WindowsDownloadNotificationService::initialize(QString iconPath, Action onActivate) {
    // Stored before the early return, so a later call can swap the action without registering
    // again.
    _onActivate = std::move(onActivate);
    if (_initialized) {
        co_return;
    }
    const std::optional<QString> icon = QFileInfo(iconPath).isFile() ? std::optional<QString>(iconPath) : std::nullopt;
    co_await corvane::WindowsNotification::registerAumid(QString::fromLatin1(applicationId),
                                                         QString::fromLatin1(displayName), icon, _platform);
    // Named before it is awaited: g++ 12 mishandles temporaries made inside co_await.
    corvane::NotificationCallback onEvent = [this](const corvane::NotificationCallbackDetails& details) {
        // The callback holds a bare `this`, so the service must stay at its address for as long as
        // events can arrive.
        onNotificationEvent(details);
    };
    co_await _notifications.setCallback(std::move(onEvent));
    // Set last: an exception from either await leaves it false, and the next call repeats both
    // steps.
    _initialized = true;
}

void WindowsDownloadNotificationService::onNotificationEvent(const corvane::NotificationCallbackDetails& details) {
    if (details.event != corvane::NotificationEvent::activated) {
        return;
    }
    const QString openDownloads = QString::fromLatin1(openDownloadsLaunch);
    // The launch text may arrive in the event's arguments or in the payload; the click is ignored
    // only when neither matches.
    if (details.arguments != openDownloads && details.payload.launch != openDownloads) {
        return;
    }
    if (_onActivate) {
        // Started, not awaited: the action runs on its own.
        [](Action action) -> QCoro::Task<> {
            // Nobody awaits this task, so its errors are logged here. The action is a parameter,
            // not a capture: the coroutine keeps its own copy after the lambda object is gone.
            try {
                co_await action();
            } catch (const std::exception& error) {
                AppLogger::warning(QStringLiteral("Could not open Downloads from the notification"),
                                   AppLogger::describe(error));
            }
        }(_onActivate);
    }
}

corvane::NotificationMessage WindowsDownloadNotificationService::messageFor(const DownloadItem& item,
                                                                            std::optional<QString> picture) {
    corvane::NotificationMessage message;
    // An item with id 42 gets the tag "download-42"; one without an id gets the current time in
    // milliseconds instead.
    const qint64 number = item.id() ? *item.id() : QDateTime::currentMSecsSinceEpoch();
    message.tag = QStringLiteral("download-") + QString::number(number);
    message.templateType = corvane::TemplateType::plugin;
    message.title = item.title();
    // Not translated: the text goes to the operating system.
    message.body = QStringLiteral("Download completed. Click to view it in Downloads.");
    message.heroImage = std::move(picture);
    message.attribution = QString::fromLatin1(displayName);
    message.group = QStringLiteral("downloads");
    message.launch = QString::fromLatin1(openDownloadsLaunch);
    return message;
}

QCoro::Task<std::optional<QString>> WindowsDownloadNotificationService::notificationImage(const DownloadItem& item) {
    const QString cover = item.coverPath().value_or(QString()).trimmed();
    if (!cover.isEmpty()) {
        const QFileInfo file(cover);
        // A cover file of zero bytes is passed over like a missing one, and the thumbnail cache is
        // tried next.
        if (file.isFile() && file.size() > 0) {
            co_return cover;
        }
    }
    // The cache entry is keyed by the id, so without one the notification goes out with no
    // picture.
    if (!item.id()) {
        co_return std::nullopt;
    }
    co_return co_await _thumbnails.cache(QString::number(*item.id()), ThumbnailCacheScope::download, item.thumbnail());
}

QCoro::Task<> WindowsDownloadNotificationService::showDownloadCompleted(DownloadItem item) {
    if (!_initialized) {
        co_return;
    }
    try {
        const std::optional<QString> picture = co_await notificationImage(item);
        co_await _notifications.showNotificationPluginTemplate(messageFor(item, picture));
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not show the Windows download notification"),
                           AppLogger::describe(error));
    }
}
