// The banners the settings screen's maintenance flows tell, collected for a test to read.
#pragma once

#include "controls/notifications/app_notification_kind.h"

#include <QList>
#include <QObject>
#include <QString>

struct FlowNotice {
    QString message;
    QString title;
    AppNotificationKind kind;
};

// Appends every banner `flows` tells to `notices`, for as long as `flows` lives.
template <typename Flows>
void collectNotices(Flows* flows, QList<FlowNotice>& notices) {
    QObject::connect(flows, &Flows::notice,
                     [&notices](const QString& message, const QString& title, AppNotificationKind kind) {
                         notices.append({message, title, kind});
                     });
}
