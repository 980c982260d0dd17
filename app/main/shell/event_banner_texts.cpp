/*
 * Turns changes in downloads and updates into banner contents, keeping no state between calls: the
 * result depends on the arguments alone. `itemsWithChangedStatus` compares a remembered status
 * table with the new list, and its result is the kind of list `downloadBanner` expects.
 * `downloadBanner` looks only at present statuses, so an unfiltered list would announce old
 * results again. The update functions work apart from these, and `updateBanner` compares two
 * states itself.
 */
#include "main/shell/event_banner_texts.h"

namespace event_banner_texts {

// An item missing from `previous` is not a change, so an empty table yields an empty result and a
// list seen for the first time announces nothing. With 1 downloading and 2 completed before, and 1
// completed, 2 completed and 3 failed now, only item 1 is returned.
QList<DownloadItem> itemsWithChangedStatus(const QHash<qint64, DownloadStatus>& previous,
                                           const QList<DownloadItem>& next) {
    QList<DownloadItem> changed;
    for (const DownloadItem& item : next) {
        // Without an id there is nothing to look up, and the dereference below needs one.
        if (!item.id()) {
            continue;
        }
        const auto before = previous.constFind(*item.id());
        // The end check has to come first, since the end iterator must not be dereferenced.
        if (before != previous.constEnd() && *before != item.status()) {
            changed.append(item);
        }
    }
    return changed;
}

namespace {

QList<DownloadItem> withStatus(const QList<DownloadItem>& items, DownloadStatus status) {
    QList<DownloadItem> found;
    for (const DownloadItem& item : items) {
        if (item.status() == status) {
            found.append(item);
        }
    }
    return found;
}

QString count(const QList<DownloadItem>& items) {
    return QString::number(items.size());
}

// A banner whose message is a download's title, shown as the download is named.
AppNotification titled(const QString& title, const QString& heading, AppNotificationKind kind) {
    AppNotification banner{title, heading, kind, {}, {}};
    // Banner texts are otherwise translated, which must not happen to a title.
    banner.messageAsIs = true;
    return banner;
}

}  // namespace

// Each group is tried in turn and the first that isn't empty decides the banner; the rest of the
// change goes unmentioned. Two failed and three completed items give "2 downloads failed" and no
// word of the three.
std::optional<AppNotification> downloadBanner(const QList<DownloadItem>& changed) {
    if (const QList<DownloadItem> failed = withStatus(changed, DownloadStatus::failed); !failed.isEmpty()) {
        if (failed.size() == 1) {
            const QString error = failed.first().errorMessage().value_or(QString());
            // A missing error text and an empty one are treated alike: the title then tells which
            // download failed.
            if (error.isEmpty()) {
                return titled(failed.first().title(), QStringLiteral("Download failed"), AppNotificationKind::error);
            }
            return AppNotification{error, QStringLiteral("Download failed"), AppNotificationKind::error, {}, {}};
        }
        return AppNotification{QStringLiteral("Open Downloads to review what needs attention."),
                               count(failed) + QStringLiteral(" downloads failed"),
                               AppNotificationKind::error,
                               {},
                               {}};
    }
    if (const QList<DownloadItem> completed = withStatus(changed, DownloadStatus::completed); !completed.isEmpty()) {
        if (completed.size() == 1) {
            return titled(completed.first().title(), QStringLiteral("Download ready"), AppNotificationKind::success);
        }
        return AppNotification{QStringLiteral("All completed files are available in Downloads/Tavrane."),
                               count(completed) + QStringLiteral(" downloads are ready"),
                               AppNotificationKind::success,
                               {},
                               {}};
    }
    if (const QList<DownloadItem> started = withStatus(changed, DownloadStatus::downloading); !started.isEmpty()) {
        if (started.size() == 1) {
            return titled(started.first().title(), QStringLiteral("Download started"), AppNotificationKind::download);
        }
        return AppNotification{QStringLiteral("Progress continues in the background."),
                               count(started) + QStringLiteral(" downloads started"),
                               AppNotificationKind::download,
                               {},
                               {}};
    }
    if (const QList<DownloadItem> cancelled = withStatus(changed, DownloadStatus::cancelled); !cancelled.isEmpty()) {
        if (cancelled.size() == 1) {
            return titled(cancelled.first().title(), QStringLiteral("Download cancelled"),
                          AppNotificationKind::warning);
        }
        // The count stands in the message here, under a fixed heading, while the other groups put
        // it in the heading: three items give "3 downloads were cancelled."
        return AppNotification{count(cancelled) + QStringLiteral(" downloads were cancelled."),
                               QStringLiteral("Download cancelled"),
                               AppNotificationKind::warning,
                               {},
                               {}};
    }
    // Reached for an empty list too, as well as for items whose new status is none of the four
    // above.
    return std::nullopt;
}

std::optional<AppNotification> updateBanner(const AppUpdateState& previous, const AppUpdateState& next) {
    const QString install = QStringLiteral("Download and install");
    // Comparing with the previous stage announces the start once; further states within the same
    // stage, such as progress, bring no new banner.
    if (next.stage == AppUpdateStage::downloading && previous.stage != AppUpdateStage::downloading) {
        return AppNotification{QStringLiteral("The update continues safely in the background."),
                               QStringLiteral("Downloading Tavrane update"),
                               AppNotificationKind::download,
                               install,
                               {}};
    }
    // With background downloads on, an available release is passed over here, and the banner comes
    // when the stage turns to downloading.
    if (next.stage == AppUpdateStage::available && !next.backgroundDownloads &&
        previous.stage != AppUpdateStage::available) {
        // The stage and the release are separate fields, so a state without a release gives an
        // empty version instead of a null dereference.
        const QString version = next.release ? next.release->version : QString();
        return AppNotification{QStringLiteral("Tap to download and install the update automatically."),
                               QStringLiteral("Tavrane ") + version + QStringLiteral(" is available"),
                               AppNotificationKind::update,
                               install,
                               {}};
    }
    // Errors are told apart by message and not by stage: a second error with another text is
    // announced, while the same text repeated stays quiet.
    if (next.stage == AppUpdateStage::error && next.message != previous.message) {
        const QString message = next.message.value_or(QString());
        return AppNotification{message.isEmpty() ? QStringLiteral("The update could not be prepared.") : message,
                               QStringLiteral("Update needs attention"),
                               AppNotificationKind::error,
                               QStringLiteral("Open update settings"),
                               {}};
    }
    return std::nullopt;
}

// `updateBanner` has no case for a finished download, so this banner has to be asked for
// separately.
AppNotification updateReadyBanner(const QString& version) {
    return AppNotification{QStringLiteral("The update is downloaded and ready to install."),
                           QStringLiteral("Tavrane ") + version + QStringLiteral(" is ready"),
                           AppNotificationKind::update,
                           QStringLiteral("Install update"),
                           {}};
}

AppNotification ytDlpOptionGapBanner(const QString& version) {
    AppNotification notice{
        QStringLiteral("yt-dlp ") + version +
            QStringLiteral(" is too old for some options, which were left out. Update it in Settings."),
        QStringLiteral("yt-dlp"),
        AppNotificationKind::warning,
        QStringLiteral("Open"),
        {}};
    // Unlike the other banners built here, this one is marked to stay, as it asks the user to
    // change something in Settings.
    notice.persistent = true;
    return notice;
}

}  // namespace event_banner_texts
