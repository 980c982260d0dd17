// A long download history for benchmarks: typical rows as a user collects them over years.
#pragma once

#include "shared/models/download_item.h"

#include <QString>

namespace download_history {

inline constexpr int typicalSize = 100'000;

// The thumbnail link of the `n`th download, "%1" standing for n. By default a port on this
// machine that nothing answers: a benchmark never reaches beyond 127.0.0.1, and one that wants
// the images serves them itself.
inline const QString unservedThumbnails = QStringLiteral("http://127.0.0.1:9/vi/%1/maxresdefault.jpg");

// The `n`th download of a typical history: a finished 1080p video (every tenth failed).
DownloadItem typicalDownload(int n, const QString& thumbnails = unservedThumbnails);
// Appends `rows` typical downloads to the table "downloads" of the database at `path`, which
// the application has created, in one transaction.
void fill(const QString& path, int rows, const QString& thumbnails = unservedThumbnails);

}  // namespace download_history
