/*
 * Gives the unscaled display time, which the center multiplies by its scale.
 */
#include "controls/notifications/app_notification_kind.h"

std::chrono::milliseconds appNotificationDisplayDuration(AppNotificationKind kind) {
    using namespace std::chrono_literals;
    return kind == AppNotificationKind::update ? 12s : 5s;
}
