#pragma once

#include <QString>

#include <array>

// Where a download stands. A stored status is the value's index, so the order is fixed.
enum class DownloadStatus { pending, processing, downloading, completed, failed, cancelled };

inline constexpr std::array kAllDownloadStatuses{DownloadStatus::pending,   DownloadStatus::processing,
                                                 DownloadStatus::downloading, DownloadStatus::completed,
                                                 DownloadStatus::failed,    DownloadStatus::cancelled};

QString downloadStatusName(DownloadStatus status);
// "DownloadStatus." followed by the name, e.g. "DownloadStatus.failed".
QString downloadStatusText(DownloadStatus status);
// The status stored under `index`; throws ModelErrors::RangeError outside 0 to 5.
DownloadStatus downloadStatusFromIndex(qint64 index);
