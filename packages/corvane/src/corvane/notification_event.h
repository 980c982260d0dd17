#pragma once

#include "corvane/notification_message.h"

#include <QString>

#include <optional>

namespace corvane {

// What the user or the system did with a toast; each name is the method the plug-in calls.
enum class NotificationEvent { activated, dismissedByApp, dismissedByUser, dismissedByTimeout };

QString notificationEventName(NotificationEvent event);
// The event of a wire name; none for any other name.
std::optional<NotificationEvent> notificationEventFromWireName(const QString& name);

// What the application's callback receives.
struct NotificationCallbackDetails {
    NotificationEvent event;
    // The message rebuilt from the payload the toast was shown with.
    NotificationMessage payload;
    // The activation arguments the plug-in reported, if any.
    std::optional<QString> arguments;
};

}  // namespace corvane
