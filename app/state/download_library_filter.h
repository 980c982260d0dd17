#pragma once

#include "shared/models/download_item.h"

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <string>

// The choices of the downloads library that narrow what it shows. The namespace carries the
// enumerations' meta-object, so QML names them: `DownloadLibrary.DateFilter.today`.
namespace DownloadLibrary {
Q_NAMESPACE
QML_NAMED_ELEMENT(DownloadLibrary)

// The status chips: everything, the running downloads (pending, processing, downloading), the
// completed ones, and those that need attention (failed, cancelled).
enum class StatusFilter { all, active, completed, attention };
Q_ENUM_NS(StatusFilter)
// "Added": any time, since local midnight today, within the last 7 or 30 days.
enum class DateFilter { all, today, last7Days, last30Days };
Q_ENUM_NS(DateFilter)
// "Media": any, video ("video", "combined", "separate"), audio ("audio").
enum class MediaFilter { all, video, audio };
Q_ENUM_NS(MediaFilter)
// "Files and extras": any, a cover path, subtitle paths, a completed download whose main file
// is gone.
enum class ArtifactFilter { all, cover, subtitles, missing };
Q_ENUM_NS(ArtifactFilter)
// The date headings of the library, in the order they appear when the newest come first.
enum class DateGroup { today, yesterday, earlierThisWeek, thisMonth, older };
Q_ENUM_NS(DateGroup)

bool isActive(DownloadStatus status);
bool passesStatus(DownloadStatus status, StatusFilter filter);

// "Today", "Yesterday", "Earlier this week", "This month", "Older".
QString dateGroupLabel(DateGroup group);
// The heading of an item created on `day`, seen on `today`. Days are counted on the calendar,
// so a day that is 23 or 25 hours long (a daylight-saving change) is still one day.
DateGroup dateGroupOf(QDate day, QDate today);

// One set of choices, tested against one item at a time.
struct Filter {
    StatusFilter status = StatusFilter::all;
    DateFilter date = DateFilter::all;
    MediaFilter media = MediaFilter::all;
    ArtifactFilter artifact = ArtifactFilter::all;
    // The search text trimmed and lower-cased (DownloadSearchKey::needleOf); empty shows everything.
    std::string needle;
    // The moment the date filters count back from.
    QDateTime now;

    // Every test but the search.
    bool passesChoices(const DownloadItem& item) const;
    // Every test, and the item's title, link, format label, quality or file type holds the needle.
    bool matches(const DownloadItem& item) const {
        return passesChoices(item) && (needle.empty() || item.searchKey().holds(needle));
    }
};

}  // namespace DownloadLibrary
