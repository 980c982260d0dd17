/*
 * Maps toast events to their wire names and back. The reverse lookup compares against the forward
 * mapping, so each name is spelled in one place only.
 */
#include "corvane/notification_event.h"

#include <array>

namespace corvane {

namespace {

// The values the reverse lookup tries; a new event missing here would have a name but never be
// recognised on arrival.
constexpr std::array kEvents{NotificationEvent::activated, NotificationEvent::dismissedByApp,
                             NotificationEvent::dismissedByUser, NotificationEvent::dismissedByTimeout};

}  // namespace

QString notificationEventName(NotificationEvent event) {
    switch (event) {
    case NotificationEvent::activated: return QStringLiteral("activated");
    case NotificationEvent::dismissedByApp: return QStringLiteral("dismissedByApp");
    case NotificationEvent::dismissedByUser: return QStringLiteral("dismissedByUser");
    case NotificationEvent::dismissedByTimeout: return QStringLiteral("dismissedByTimeout");
    }
    // Reached only by a value outside the enum.
    return {};
}

std::optional<NotificationEvent> notificationEventFromWireName(const QString& name) {
    for (const NotificationEvent event : kEvents) {
        // The match is exact, including case: "Activated" gives none.
        if (notificationEventName(event) == name) {
            return event;
        }
    }
    return std::nullopt;
}

}  // namespace corvane
