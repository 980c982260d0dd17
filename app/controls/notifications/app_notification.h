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
    // The message is the user's own words (a download's title): shown as it is, never looked up,
    // or a title that reads as a text the program translates would be shown translated.
    bool messageAsIs = false;
};
