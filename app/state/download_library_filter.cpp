/*
 * Decides which downloads pass the library's choices and under which date heading a day falls.
 * Filter::passesChoices joins the separate tests, and a choice left at "all" lets every item
 * through. The date filter counts back from the filter's own `now`, while the headings count
 * calendar days.
 */
#include "state/download_library_filter.h"

#include <QFileInfo>

namespace DownloadLibrary {

namespace {

// Each test reads only what its choice needs: the search runs every row through all of them at
// every keystroke, and with a choice left at "all" nothing of the record is read.
bool passesDate(const DownloadItem& item, DateFilter filter, const QDateTime& now) {
    if (filter == DateFilter::all) {
        return true;
    }
    const QDateTime createdAt = item.createdAt();
    switch (filter) {
    case DateFilter::all: return true;
    // There is no upper bound, so an item stamped later than now still passes.
    case DateFilter::today: return createdAt >= QDateTime(now.date(), QTime(0, 0));
    // Elapsed seconds, 7 x 86,400, not calendar days: at 15:00 on the 10th an item from 14:00 on
    // the 3rd is out, one from 16:00 is in.
    case DateFilter::last7Days: return createdAt >= now.addSecs(-604'800);
    case DateFilter::last30Days: return createdAt >= now.addSecs(-2'592'000);
    }
    return true;
}

bool passesMedia(const DownloadItem& item, MediaFilter filter) {
    if (filter == MediaFilter::all) {
        return true;
    }
    const std::optional<QString> type = item.downloadType();
    switch (filter) {
    case MediaFilter::all: return true;
    case MediaFilter::video: return type && (*type == u"video" || *type == u"combined" || *type == u"separate");
    case MediaFilter::audio: return type && *type == u"audio";
    }
    return true;
}

bool passesArtifact(const DownloadItem& item, ArtifactFilter filter) {
    switch (filter) {
    case ArtifactFilter::all: return true;
    case ArtifactFilter::cover: return item.coverPath().has_value();
    case ArtifactFilter::subtitles: return !item.subtitlePaths().isEmpty();
    case ArtifactFilter::missing:
        // The disk is asked last, and only for completed items that have a path.
        return item.status() == DownloadStatus::completed &&
               (!item.filePath() || item.filePath()->isEmpty() || !QFileInfo::exists(*item.filePath()));
    }
    return true;
}

}  // namespace

// DownloadListModel's tally uses this too, so the counts and the "active" filter agree on what is
// running.
bool isActive(DownloadStatus status) {
    return status == DownloadStatus::pending || status == DownloadStatus::processing ||
           status == DownloadStatus::downloading;
}

bool passesStatus(DownloadStatus status, StatusFilter filter) {
    switch (filter) {
    case StatusFilter::all: return true;
    case StatusFilter::active: return isActive(status);
    case StatusFilter::completed: return status == DownloadStatus::completed;
    case StatusFilter::attention: return status == DownloadStatus::failed || status == DownloadStatus::cancelled;
    }
    return true;
}

QString dateGroupLabel(DateGroup group) {
    switch (group) {
    case DateGroup::today: return QStringLiteral("Today");
    case DateGroup::yesterday: return QStringLiteral("Yesterday");
    case DateGroup::earlierThisWeek: return QStringLiteral("Earlier this week");
    case DateGroup::thisMonth: return QStringLiteral("This month");
    case DateGroup::older: break;
    }
    return QStringLiteral("Older");
}

DateGroup dateGroupOf(QDate day, QDate today) {
    const qint64 days = day.daysTo(today);
    // Zero or less also takes in a day after today, such as after the clock was set back, and an
    // invalid date, for which daysTo gives 0.
    if (days <= 0) {
        return DateGroup::today;
    }
    if (days == 1) {
        return DateGroup::yesterday;
    }
    // Two to six days back, even across a month's end: on the 5th, the 30th of last month is still
    // "earlier this week".
    if (days <= 6) {
        return DateGroup::earlierThisWeek;
    }
    // From seven days on the month decides: on the 20th, the 13th is "this month", but on the 3rd,
    // the 25th of last month is "older".
    if (day.year() == today.year() && day.month() == today.month()) {
        return DateGroup::thisMonth;
    }
    return DateGroup::older;
}

bool Filter::passesChoices(const DownloadItem& item) const {
    // The artifact test comes last because it may ask the disk; an item another choice rejects
    // never gets that far.
    return (status == StatusFilter::all || passesStatus(item.status(), status)) && passesDate(item, date, now) &&
           passesMedia(item, media) && passesArtifact(item, artifact);
}

}  // namespace DownloadLibrary
