#pragma once

#include "shared/models/download_item.h"
#include "shared/models/yt_dlp_settings.h"

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

class DownloadsNotifier;

// What the library's actions on one download work with, taken when an action starts: the list
// of downloads and the settings of that moment. An action holds nothing of the page, so that it
// goes on to its end when the page (and its view model) goes away meanwhile.
struct LibraryActionContext {
    QPointer<DownloadsNotifier> downloads;
    YtDlpSettings settings;
};

// The library's actions on one download. Each logs its failure and answers how it went; the
// page decides what to tell the user.
namespace LibraryActions {

enum class RetryOutcome { queued, noSavedFormat, failed };

struct Removal {
    bool removed = false;
    // Files the download names outside every download folder: left on the device.
    QStringList refusedFiles;
};

// Queues the download again with its first run's own choices over today's settings.
QCoro::Task<RetryOutcome> retry(LibraryActionContext context, DownloadItem item);
QCoro::Task<bool> cancel(LibraryActionContext context, DownloadItem item);
// Cancels an unfinished download first; with `deleteFiles`, deletes its files inside the
// download folders (today's and the default one) before the entry goes.
QCoro::Task<Removal> remove(LibraryActionContext context, DownloadItem item, bool deleteFiles);

}  // namespace LibraryActions
