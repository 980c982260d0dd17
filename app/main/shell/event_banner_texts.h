#pragma once

#include "controls/notifications/app_notification.h"
#include "shared/models/download_item.h"
#include "state/app_update_state.h"

#include <QHash>
#include <QList>

#include <optional>

// What the application-wide banners say about changes of the download list and of the update
// state. Texts are English; the banner translates them.
namespace event_banner_texts {

// The items of `next`, in its order, that `previous` (status by id) listed with another status.
QList<DownloadItem> itemsWithChangedStatus(const QHash<qint64, DownloadStatus>& previous,
                                           const QList<DownloadItem>& next);

// The one banner for a set of changed items: failed before completed before started before
// cancelled; none when no item reached one of those statuses. Without its action.
std::optional<AppNotification> downloadBanner(const QList<DownloadItem>& changed);

// The banner of an update-state change (the first matching of: a download began, a release is
// available while background downloads are off, a new error); none otherwise. Without its action.
std::optional<AppNotification> updateBanner(const AppUpdateState& previous, const AppUpdateState& next);

// The banner that a downloaded update is ready to install.
AppNotification updateReadyBanner(const QString& version);

// The notice that yt-dlp `version` is too old for options the program chose; it stays until
// closed or replaced. Without its action.
AppNotification ytDlpOptionGapBanner(const QString& version);

}  // namespace event_banner_texts
