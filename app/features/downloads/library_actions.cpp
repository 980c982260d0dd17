/*
 * Runs the library's retry, cancel, remove, clear, open, share and copy actions and emits a notice
 * with the outcome where one is due. Item actions by id look the download up first; the awaitable
 * forms then work on a copy of it. Single and bulk retries, cancels and removals share the steps
 * queueAgain, cancelOne and removeOne, which work on a passed context and return an outcome
 * instead of touching the object. That lets a running step go on after the LibraryActions is
 * destroyed, so code resuming from an await tests a QPointer before it emits or uses members.
 */
#include "features/downloads/library_actions.h"

#include "features/downloads/download_card_facts.h"
#include "features/downloads/retry_settings.h"
#include "platform/file_share.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/download_file_removal.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "state/download_library_filter.h"
#include "state/downloads_notifier.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace {

// Throws instead of returning null, so the try blocks in queueAgain, cancelOne and removeOne turn
// a missing list into an ordinary failure. Those steps call this again after an await rather than
// keep a reference across it, because the list may have gone in the meantime.
DownloadsNotifier& downloadsOf(const LibraryActionContext& context) {
    if (!context.downloads) {
        throw StateError(QStringLiteral("The download list is gone"));
    }
    return *context.downloads;
}

// The folders the download's runs may have written to: today's download folder, the default
// one and every other the runs were noted in.
QStringList downloadFoldersOf(const LibraryActionContext& context) {
    // Without the folder service only the configured folder is known. An empty path then gives an
    // empty list, not a list holding an empty string.
    if (!context.downloadFolders) {
        return context.settings.downloadPath().isEmpty() ? QStringList() : QStringList{context.settings.downloadPath()};
    }
    return context.downloadFolders->foldersRunsMayHaveUsed(context.settings.downloadPath());
}

// Why nothing was retried when the user's yt-dlp options could not be read, with the file and
// the reason.
QString unreadSettingsMessageOf(const LibraryActionContext& context) {
    // retryItem and retryAll pass a context fetched after their await, so it may lack the settings
    // notifier even though reading failed through one. The static text covers that case.
    return context.ytDlpSettings ? context.ytDlpSettings->unreadSettingsMessage()
                                 : YtDlpSettingsNotifier::unreadSettingsNotice();
}

// Adds a plain "s" unless n is 1: 1 gives "1 download", 0 gives "0 downloads" and 3 gives "3
// downloads". The noun must therefore form its plural that way.
QString counted(int n, const QString& noun) {
    return QStringLiteral("%1 %2%3").arg(n).arg(noun, n == 1 ? QString() : QStringLiteral("s"));
}

// Selects items for retryAll only. A single retryItem does not test the status first and learns
// from queueAgain whether the download is already queued or finished.
bool isRetryable(DownloadStatus status) {
    return status == DownloadStatus::failed || status == DownloadStatus::cancelled;
}

// Stands in as the filter where runThenReport needs one but removal applies to every item.
bool anyStatus(DownloadStatus) {
    return true;
}

// Title of the notices about one download's file or link. Calls to say that leave the title out
// get its default.
const QString fileTitle = QStringLiteral("Download file");

}  // namespace

// The source is stored, not its result, so an action started later sees the services and settings
// current at that moment.
LibraryActions::LibraryActions(ContextSource context, QObject* parent)
    : QObject(parent), _context(std::move(context)) {}

// Returns a copy, so later changes to the list do not reach an action already under way. A value
// that cannot be converted becomes 0 and is searched for as id 0; entries that have no id yet
// match nothing.
std::optional<DownloadItem> LibraryActions::itemById(const DownloadsNotifier* downloads, const QVariant& id) {
    if (!downloads || !id.isValid() || id.isNull()) {
        return std::nullopt;
    }
    const qint64 value = id.toLongLong();
    for (const DownloadItem& item : downloads->items()) {
        if (item.id() == value) {
            return item;
        }
    }
    return std::nullopt;
}

std::optional<DownloadItem> LibraryActions::findItem(const QVariant& id) const {
    return itemById(_context().downloads, id);
}

void LibraryActions::say(const QString& message, AppNotificationKind kind, const QString& title) {
    emit notice(message, title, kind);
}

// An empty result means the user's options could not be read, and callers must not retry with
// defaults in its place. Without a settings notifier the settings in the context are used, so the
// result is then never empty.
QCoro::Task<std::optional<YtDlpSettings>> LibraryActions::settingsForRetry(LibraryActionContext context) {
    if (!context.ytDlpSettings) {
        co_return context.settings;
    }
    co_return co_await context.ytDlpSettings->settingsForRun();
}

QCoro::Task<LibraryActions::RetryOutcome> LibraryActions::queueAgain(LibraryActionContext context, DownloadItem item) {
    // A retry needs both the stored id and the format chosen earlier. Checking here avoids reading
    // the settings for an item that cannot be queued.
    if (!item.id() || !item.formatId() || item.formatId()->isEmpty()) {
        co_return RetryOutcome::noSavedFormat;
    }
    try {
        const std::optional<YtDlpSettings> chosen = co_await settingsForRetry(context);
        if (!chosen) {
            co_return RetryOutcome::settingsUnread;
        }
        DownloadsNotifier& downloads = downloadsOf(context);
        const YtDlpSettings settings = RetrySettings::forDownload(*chosen, item, downloads.items());
        // A false result is not yet a failure: the entry is looked up afresh, because the caller's
        // copy still shows the status from before the retry.
        if (co_await downloadsOf(context).retryDownload(item, settings)) {
            co_return RetryOutcome::queued;
        }
        // An earlier press, or another Retry, has queued it meanwhile, and it may have run to its end.
        const std::optional<DownloadItem> current = downloadsOf(context).findById(item.id());
        if (current && DownloadLibrary::isActive(current->status())) {
            co_return RetryOutcome::alreadyQueued;
        }
        if (current && current->status() == DownloadStatus::completed) {
            co_return RetryOutcome::finished;
        }
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Retry could not be queued"), AppLogger::describe(error));
    }
    // Reached after an exception, and also when the retry was refused while the entry is gone or
    // is neither active nor completed.
    co_return RetryOutcome::failed;
}

// Three outcomes: true from cancelDownload is done, false is skipped because nothing was left to
// cancel, and an exception is failed.
QCoro::Task<LibraryActions::StepOutcome> LibraryActions::cancelOne(LibraryActionContext context, DownloadItem item) {
    try {
        // A download that has ended since the caller took its copy is left as it ended.
        co_return co_await downloadsOf(context).cancelDownload(item) ? StepOutcome::done : StepOutcome::skipped;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Download cancellation failed"), AppLogger::describe(error));
    }
    co_return StepOutcome::failed;
}

// Works in a fixed order: stop the run, wait for its end, remove files, then delete the entry. The
// entry goes last, so an exception in an earlier step leaves it in the library and the removal can
// be tried again.
QCoro::Task<bool> LibraryActions::removeOne(LibraryActionContext context, DownloadItem item, bool deleteFiles) {
    if (!item.id()) {
        co_return false;
    }
    const qint64 id = *item.id();
    try {
        DownloadsNotifier& downloads = downloadsOf(context);
        // As the download is now, not as the page showed it: a retry may have started it since.
        const DownloadItem current = downloads.findById(id).value_or(item);
        if (DownloadLibrary::isActive(current.status())) {
            co_await downloads.cancelDownload(current);
            // Its files go only once its processes have ended and can no longer write them.
            co_await downloadsOf(context).waitUntilRunEnded(id);
        }
        // Worked out once for both removals below, and only after a running download has ended.
        const QStringList folders = downloadFoldersOf(context);
        if (deleteFiles) {
            DownloadFileRemoval::removeFiles(item, folders);
        }
        // Unfinished files serve only a retry, which goes with the entry.
        DownloadFileRemoval::removeUnfinishedFiles(item, folders);
        co_await downloadsOf(context).deleteDownload(id);
        co_return true;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Could not remove download"), AppLogger::describe(error));
    }
    co_return false;
}

QCoro::Task<bool> LibraryActions::retryItem(DownloadItem item, bool notify) {
    // Taken before the first await, while the object surely exists.
    const QPointer<LibraryActions> alive(this);
    const RetryOutcome outcome = co_await queueAgain(_context(), item);
    if (alive && notify) {
        switch (outcome) {
        case RetryOutcome::queued:
            say(QStringLiteral("Download added to the queue."), AppNotificationKind::success);
            break;
        case RetryOutcome::alreadyQueued:
            say(QStringLiteral("This download is already in the queue."), AppNotificationKind::info);
            break;
        case RetryOutcome::finished:
            say(QStringLiteral("This download has already finished."), AppNotificationKind::info);
            break;
        case RetryOutcome::noSavedFormat:
            say(QStringLiteral("This older item has no saved format. Inspect the link again."),
                AppNotificationKind::error);
            break;
        case RetryOutcome::settingsUnread: say(unreadSettingsMessageOf(_context()), AppNotificationKind::error); break;
        case RetryOutcome::failed:
            say(QStringLiteral("The download could not be queued. Try again."), AppNotificationKind::error);
            break;
        }
    }
    // An item already in the queue counts as success, since the wanted state is reached. One that
    // has finished returns false although its notice is only informative.
    co_return outcome == RetryOutcome::queued || outcome == RetryOutcome::alreadyQueued;
}

QCoro::Task<bool> LibraryActions::cancelItem(DownloadItem item, bool notify) {
    const QPointer<LibraryActions> alive(this);
    // A skipped cancel counts as success and stays silent, because the download is no longer
    // running either way.
    const bool failed = co_await cancelOne(_context(), item) == StepOutcome::failed;
    if (alive && notify && failed) {
        say(QStringLiteral("The download could not be cancelled."), AppNotificationKind::error);
    }
    co_return !failed;
}

// The removed signal is emitted whatever notify says, since listeners must drop the id in any
// case; notify governs only the failure message.
void LibraryActions::noteRemoval(qint64 id, bool entryRemoved, bool notify) {
    if (entryRemoved) {
        emit removed(id);
    } else if (notify) {
        say(QStringLiteral("Some files could not be removed."), AppNotificationKind::error);
    }
}

QCoro::Task<bool> LibraryActions::deleteItem(DownloadItem item, bool deleteFiles, bool notify) {
    const QPointer<LibraryActions> alive(this);
    const bool removed = co_await removeOne(_context(), item, deleteFiles);
    // An item without an id was refused by removeOne and has nothing to announce, so it ends with
    // false and no notice.
    if (alive && item.id()) {
        noteRemoval(*item.id(), removed, notify);
    }
    co_return removed;
}

QCoro::Task<> LibraryActions::retryAll(QList<DownloadItem> items) {
    // Without the user's options nothing is retried, which is said once rather than per download.
    const QPointer<LibraryActions> alive(this);
    // This read only decides whether to begin. queueAgain reads the options again for each item,
    // and a read that fails there counts as that item's failure.
    const std::optional<YtDlpSettings> chosen = co_await settingsForRetry(_context());
    if (!alive) {
        co_return;
    }
    if (!chosen) {
        say(unreadSettingsMessageOf(_context()), AppNotificationKind::error);
        co_return;
    }
    const BulkActionTexts texts{QStringLiteral("download"), QStringLiteral(" could not be queued."),
                                QStringLiteral(" added to the queue."),
                                QStringLiteral("No selected download can be retried.")};
    // Named before the co_await: g++ 12 mishandles such temporaries inside a co_await expression.
    const BulkStep step = [](LibraryActionContext context, DownloadItem item) -> QCoro::Task<StepOutcome> {
        // Reduces the detailed outcome to what the summary counts. Items queued or finished
        // meanwhile are left out of it, while one without a saved format counts as a failure.
        switch (co_await queueAgain(std::move(context), std::move(item))) {
        case RetryOutcome::queued: co_return StepOutcome::done;
        case RetryOutcome::alreadyQueued:
        case RetryOutcome::finished: co_return StepOutcome::skipped;
        case RetryOutcome::noSavedFormat:
        case RetryOutcome::settingsUnread:
        case RetryOutcome::failed: break;
        }
        co_return StepOutcome::failed;
    };
    co_await runThenReport(std::move(items), &isRetryable, step, texts);
}

QCoro::Task<> LibraryActions::cancelAll(QList<DownloadItem> items) {
    const BulkActionTexts texts{QStringLiteral("active download"), QStringLiteral(" could not be cancelled."),
                                QStringLiteral(" cancelled."), QStringLiteral("No selected download is active.")};
    const BulkStep step = &LibraryActions::cancelOne;
    co_await runThenReport(std::move(items), &DownloadLibrary::isActive, step, texts);
}

QCoro::Task<> LibraryActions::removeAll(QList<DownloadItem> items, bool deleteFiles) {
    // The last text is empty because it cannot be shown: the list is not empty when the summary is
    // made, every status applies, and the step returns only done or failed.
    const BulkActionTexts texts{QStringLiteral("download"), QStringLiteral(" could not be removed."),
                                QStringLiteral(" removed."), QString()};
    // The helper keeps its copy of the step, and with it what the step holds, while it runs.
    const QPointer<LibraryActions> alive(this);
    const BulkStep step = [alive, deleteFiles](LibraryActionContext context,
                                               DownloadItem item) -> QCoro::Task<StepOutcome> {
        const bool removed = co_await removeOne(std::move(context), item, deleteFiles);
        if (alive && item.id()) {
            // Passes false for notify because the closing summary reports failures by count; the
            // removed signal still goes out for each item as it is deleted.
            alive->noteRemoval(*item.id(), removed, false);
        }
        co_return removed ? StepOutcome::done : StepOutcome::failed;
    };
    co_await runThenReport(std::move(items), &anyStatus, step, texts);
}

// With 2 done and 1 failed, a removal reads "2 downloads removed. 1 download could not be
// removed." With 0 done and 3 failed it is only "3 downloads could not be removed."
QString LibraryActions::bulkOutcomeText(int done, int failed, const BulkActionTexts& texts) {
    const QString failures = counted(failed, texts.noun) + texts.failed;
    if (done == 0) {
        return failures;  // never "0 downloads removed."
    }
    const QString successes = counted(done, texts.noun) + texts.done;
    return failed == 0 ? successes : successes + QLatin1Char(' ') + failures;
}

// The list, step and texts are taken by value because they must live in the coroutine's frame
// across its awaits; references to the caller's locals could dangle after the first suspension.
QCoro::Task<> LibraryActions::runThenReport(QList<DownloadItem> items, bool (*applies)(DownloadStatus), BulkStep step,
                                            BulkActionTexts texts) {
    if (items.isEmpty()) {
        co_return;
    }
    // Each step runs on what was taken here: the page may go while they run, and they go on.
    const QPointer<LibraryActions> alive(this);
    const LibraryActionContext context = _context();
    int done = 0;
    int failed = 0;
    for (const DownloadItem& item : items) {
        // Tests the status in the copy, which may be out of date by the time its turn comes. The
        // steps handle that themselves, for example by returning skipped.
        if (applies(item.status())) {
            // Awaited inside the loop, so the next item starts only when this one is finished. A
            // skipped outcome raises neither count.
            const StepOutcome outcome = co_await step(context, item);
            done += outcome == StepOutcome::done ? 1 : 0;
            failed += outcome == StepOutcome::failed ? 1 : 0;
        }
    }
    if (!alive) {
        co_return;
    }
    // Also true when items applied but each was skipped, so the "nothing" text covers both cases.
    if (done == 0 && failed == 0) {
        say(texts.nothing, AppNotificationKind::info);
    } else {
        say(bulkOutcomeText(done, failed, texts),
            failed > 0 ? AppNotificationKind::error : AppNotificationKind::success);
    }
}

QCoro::Task<> LibraryActions::clear(bool completedOnly, bool deleteFiles) {
    const LibraryActionContext context = _context();
    // Collects copies first, since each removal below changes the notifier's own list and would
    // disturb a loop over it.
    QList<DownloadItem> items;
    if (context.downloads) {
        for (const DownloadItem& item : context.downloads->items()) {
            if (!completedOnly || item.status() == DownloadStatus::completed) {
                items << item;
            }
        }
    }
    if (items.isEmpty()) {
        say(QStringLiteral("There is nothing to clear."), AppNotificationKind::info);
        co_return;
    }
    const QPointer<LibraryActions> alive(this);
    for (const DownloadItem& item : items) {
        const bool removed = co_await removeOne(context, item, deleteFiles);
        // Unlike removeAll, this gives no closing summary: each failure has its own notice, and a
        // success shows only through the removed signal.
        if (alive && item.id()) {
            noteRemoval(*item.id(), removed, true);
        }
    }
}

QCoro::Task<> LibraryActions::openDownloads() {
    const QPointer<LibraryActions> alive(this);
    const LibraryActionContext context = _context();
    bool opened = false;
    // Without the folder service opened stays false, so the user gets the same notice as when
    // opening fails.
    if (context.downloadFolders) {
        QString folder = context.settings.downloadPath();
        if (folder.isEmpty()) {
            folder = co_await context.downloadFolders->getDefaultDownloadPath();
        }
        opened = co_await context.downloadFolders->openDownloadLocation(folder);
    }
    if (alive && !opened) {
        say(QStringLiteral("The download folder could not be opened."), AppNotificationKind::error);
    }
}

// The returned task is dropped here and in the four methods that follow. A QCoro task starts at
// once and runs on without its handle, so the action still completes. An id that is not found does
// nothing.
void LibraryActions::retry(const QVariant& id) {
    if (const std::optional<DownloadItem> item = findItem(id)) {
        retryItem(*item);
    }
}

void LibraryActions::cancel(const QVariant& id) {
    if (const std::optional<DownloadItem> item = findItem(id)) {
        cancelItem(*item);
    }
}

void LibraryActions::remove(const QVariant& id, bool deleteFiles) {
    if (const std::optional<DownloadItem> item = findItem(id)) {
        deleteItem(*item, deleteFiles);
    }
}

void LibraryActions::clearLibrary(bool completedOnly, bool deleteFiles) {
    clear(completedOnly, deleteFiles);
}

void LibraryActions::openDownloadsFolder() {
    openDownloads();
}

void LibraryActions::openFile(const QString& path) {
    // The tests run left to right, so the system is asked to open only a path that is not empty
    // and exists.
    const bool opened =
        !path.isEmpty() && QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened) {
        // The log tells a missing file from one the system refused, while the user sees one
        // message for both.
        AppLogger::error(QStringLiteral("Could not open downloaded file"),
                         QFileInfo::exists(path) ? QStringLiteral("The system could not open ") + path
                                                 : QStringLiteral("File not found"));
        say(QStringLiteral("This file is missing or cannot be opened."), AppNotificationKind::error, fileTitle);
    }
}

void LibraryActions::openFolderOf(const QVariant& id) {
    const std::optional<DownloadItem> item = findItem(id);
    DownloadPathService* const folders = _context().downloadFolders;
    if (!item || !item->filePath() || item->filePath()->isEmpty() || !folders) {
        return;
    }
    // The folder comes from the file's own path, not from the current setting, which may have
    // changed since: "/videos/clip.mp4" gives "/videos".
    const QString folder = QFileInfo(*item->filePath()).path();
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame. Captures would live in the temporary lambda object and be gone once this
    // statement ends, while the coroutine may still be suspended.
    [](QPointer<LibraryActions> self, DownloadPathService* folders, QString folder) -> QCoro::Task<> {
        const bool opened = co_await folders->openDownloadLocation(folder);
        if (self && !opened) {
            self->say(QStringLiteral("The download folder could not be opened."), AppNotificationKind::error,
                      fileTitle);
        }
    }(this, folders, folder);
}

void LibraryActions::shareFile(const QVariant& id, QWindow* window) {
    const std::optional<DownloadItem> item = findItem(id);
    if (!item || !DownloadCardFacts::mainFileExists(*item)) {
        say(QStringLiteral("This file is no longer available."), AppNotificationKind::error, fileTitle);
        return;
    }
    try {
        // Only the clipboard way needs a notice, as nothing visible happens otherwise. The path is
        // dereferenced without a test of its own, so mainFileExists must be false for an item that
        // has none.
        if (FileShare::shareFile(*item->filePath(), window) == FileShare::Way::clipboard) {
            say(QStringLiteral("The file is on the clipboard: paste it into another program to share it."),
                AppNotificationKind::info, fileTitle);
        }
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Could not share downloaded file"), AppLogger::describe(error));
        say(QStringLiteral("The file could not be shared."), AppNotificationKind::error, fileTitle);
    }
}

void LibraryActions::copySourceLink(const QVariant& id) {
    if (const std::optional<DownloadItem> item = findItem(id)) {
        QGuiApplication::clipboard()->setText(item->url());
        say(QStringLiteral("Source link copied."), AppNotificationKind::success, fileTitle);
    }
}
