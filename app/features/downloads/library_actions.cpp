#include "features/downloads/library_actions.h"

#include "services/download_path/download_path_service.h"
#include "services/downloader/download_file_removal.h"
#include "shared/log/app_logger.h"
#include "state/download_library_filter.h"
#include "state/downloads_notifier.h"
#include "shared/utils/app_errors.h"

namespace LibraryActions {

namespace {

DownloadsNotifier& downloadsOf(const LibraryActionContext& context) {
    if (!context.downloads) {
        throw StateError(QStringLiteral("The download list is gone"));
    }
    return *context.downloads;
}

// The folders a run may have written to: today's download folder and the default one.
QStringList downloadFoldersOf(const YtDlpSettings& settings) {
    QStringList folders;
    if (!settings.downloadPath().isEmpty()) {
        folders << settings.downloadPath();
    }
    const QString fallback = DownloadPathService::instance().defaultDownloadPath();
    if (!fallback.isEmpty() && !folders.contains(fallback)) {
        folders << fallback;
    }
    return folders;
}

}  // namespace

QCoro::Task<RetryOutcome> retry(LibraryActionContext context, DownloadItem item) {
    if (!item.id() || !item.formatId() || item.formatId()->isEmpty()) {
        co_return RetryOutcome::noSavedFormat;
    }
    // The first run's own choices that the row keeps (format, output, cover, subtitles) come
    // back; everything else follows today's settings, as no run stores its whole option set.
    const YtDlpSettings& current = context.settings;
    const QString type = item.downloadType().value_or(QStringLiteral("combined"));
    YtDlpSettings::Changes changes;
    changes.selectedFormatId = *item.formatId();
    changes.downloadType = type;
    changes.extractAudio = type == u"audio" ? current.extractAudio() : false;
    changes.downloadThumbnailEnabled = item.coverPath().has_value();
    changes.downloadSubtitlesEnabled = !item.subtitlePaths().isEmpty();
    const YtDlpSettings settings = current.copyWith(changes);
    try {
        co_await downloadsOf(context).retryDownload(item, settings);
        co_return RetryOutcome::queued;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Retry could not be queued"), AppLogger::describe(error));
    }
    co_return RetryOutcome::failed;
}

QCoro::Task<bool> cancel(LibraryActionContext context, DownloadItem item) {
    try {
        co_await downloadsOf(context).cancelDownload(item);
        co_return true;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Download cancellation failed"), AppLogger::describe(error));
    }
    co_return false;
}

QCoro::Task<Removal> remove(LibraryActionContext context, DownloadItem item, bool deleteFiles) {
    Removal removal;
    if (!item.id()) {
        co_return removal;
    }
    try {
        if (DownloadLibrary::isActive(item.status())) {
            co_await downloadsOf(context).cancelDownload(item);
        }
        if (deleteFiles) {
            removal.refusedFiles = DownloadFileRemoval::removeFiles(item, downloadFoldersOf(context.settings));
        }
        co_await downloadsOf(context).deleteDownload(*item.id());
        removal.removed = true;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Could not remove download"), AppLogger::describe(error));
    }
    co_return removal;
}

}  // namespace LibraryActions
