#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <array>

// The namespace only carries the enumeration's meta-object, so that list roles hand a status
// over as the enumeration and QML names it: `DownloadStatus.DownloadStatus.completed` (QML
// reaches values that start with a small letter only through their enumeration's name).
namespace DownloadStatusEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(DownloadStatus)

// Where a download stands. A stored status is the value's index, so the order is fixed.
enum class DownloadStatus { pending, processing, downloading, completed, failed, cancelled };
Q_ENUM_NS(DownloadStatus)

}  // namespace DownloadStatusEnum

using DownloadStatus = DownloadStatusEnum::DownloadStatus;

inline constexpr std::array kAllDownloadStatuses{DownloadStatus::pending,     DownloadStatus::processing,
                                                 DownloadStatus::downloading, DownloadStatus::completed,
                                                 DownloadStatus::failed,      DownloadStatus::cancelled};

QString downloadStatusName(DownloadStatus status);
// "DownloadStatus." followed by the name, e.g. "DownloadStatus.failed".
QString downloadStatusText(DownloadStatus status);
// The status stored under `index`; throws ModelErrors::RangeError outside 0 to 5.
DownloadStatus downloadStatusFromIndex(qint64 index);
