#pragma once

#include "controls/notifications/app_notification_kind.h"

#include <QString>

#include <functional>

// What one banner says and does. Texts are written in English and shown translated.
struct AppNotification {
    QString message;
    QString title;
    AppNotificationKind kind = AppNotificationKind::info;
    // Shown under the message; the tap on the whole banner runs `onTap`.
    QString actionLabel;
    // Run after the banner has closed when the user taps it; a banner without it is not tappable.
    std::function<void()> onTap;
    // Stays until the user closes it or a newer banner takes its place: no timer closes it.
    bool persistent = false;
};
