#pragma once

#include "features/home/format_chooser_input.h"
#include "services/download_path/download_path_service.h"
#include "shared/models/download_item.h"

#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

// How often each format selector of a link was downloaded before, for the format chooser to
// mark and to number another copy by: the finished downloads of the link in the history whose
// output is still there, the files in the download folder named after the link's video id, and
// the downloads of the link queued or under way, whose files are not there yet. Two downloads of
// one link and format queued before the first one ends thus never share a name.
namespace EarlierDownloads {

using Counts = QList<QPair<QString, int>>;

// Where the history and the folder both count a selector, the larger count stands: the same file
// is usually in both. The downloads queued or under way are added to it. An empty
// `downloadFolder` means the default one.
QCoro::Task<Counts> count(FormatChooserInput input, QList<DownloadItem> history, QString downloadFolder,
                          DownloadPathService* folders);

}  // namespace EarlierDownloads
