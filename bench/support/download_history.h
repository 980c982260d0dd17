// A long download history for benchmarks: typical rows as a user collects them over years.
#pragma once

#include "shared/models/download_item.h"

#include <QString>

namespace download_history {

inline constexpr int typicalSize = 100'000;

// The `n`th download of a typical history: a finished 1080p video (every tenth failed).
DownloadItem typicalDownload(int n);
// Appends `rows` typical downloads to the table "downloads" of the database at `path`, which
// the application has created, in one transaction.
void fill(const QString& path, int rows);

}  // namespace download_history
