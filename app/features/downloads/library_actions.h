#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "shared/models/download_item.h"
#include "shared/models/yt_dlp_settings.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWindow>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class DownloadPathService;
class DownloadsNotifier;
class YtDlpSettingsNotifier;

// What the library's actions work with, taken when an action starts: the list of downloads,
// the settings of that moment, the download-folder service and the settings holder, through
// which a retry takes the options it runs with (a context without one, a test's, runs on
// `settings`). A running action holds nothing of the page, so that it goes on to its end when
// the page (and its view model) goes away meanwhile.
struct LibraryActionContext {
    QPointer<DownloadsNotifier> downloads;
    YtDlpSettings settings;
    DownloadPathService* downloadFolders = nullptr;
    QPointer<YtDlpSettingsNotifier> ytDlpSettings;
};

// The library's actions: on one download (retry, cancel, remove, its file and folder), on a
// list of downloads (the bulk actions), and on the whole library (clear it, open its folder).
// Each logs its failures and tells the user through `notice`; one that is still running when
// this object goes ends all the same, only its notices are dropped.
class LibraryActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the library's view model.")

public:
    // `alreadyQueued` and `finished`: as the list has the download now, another press has queued
    // it, or it has finished, since the caller took its copy.
    enum class RetryOutcome { queued, alreadyQueued, finished, noSavedFormat, settingsUnread, failed };
    using ContextSource = std::function<LibraryActionContext()>;

    // `context` gives what an action works with, each time one starts.
    explicit LibraryActions(ContextSource context, QObject* parent = nullptr);

    // The download with this id in the list, if it is there.
    static std::optional<DownloadItem> itemById(const DownloadsNotifier* downloads, const QVariant& id);

    Q_INVOKABLE void retry(const QVariant& id);
    Q_INVOKABLE void cancel(const QVariant& id);
    Q_INVOKABLE void remove(const QVariant& id, bool deleteFiles);
    Q_INVOKABLE void clearLibrary(bool completedOnly, bool deleteFiles);
    Q_INVOKABLE void openDownloadsFolder();
    // The card's file actions.
    Q_INVOKABLE void openFile(const QString& path);
    Q_INVOKABLE void openFolderOf(const QVariant& id);
    // Offers the main file to other programs (see FileShare); `window` owns a share sheet.
    Q_INVOKABLE void shareFile(const QVariant& id, QWindow* window = nullptr);
    Q_INVOKABLE void copySourceLink(const QVariant& id);

    // The awaitable forms the actions run; tests await them.
    QCoro::Task<bool> retryItem(DownloadItem item, bool notify = true);
    QCoro::Task<bool> cancelItem(DownloadItem item, bool notify = true);
    // Cancels an unfinished download first and waits for its run to end; with `deleteFiles`,
    // deletes its files inside the folders its runs may have written to, and in any case the
    // unfinished files its runs left, before the entry goes. A file it names elsewhere is left,
    // and then the entry stays too: the removal failed.
    QCoro::Task<bool> deleteItem(DownloadItem item, bool deleteFiles, bool notify = true);
    // The bulk actions: each acts on the items it applies to and then says what it did.
    QCoro::Task<> retryAll(QList<DownloadItem> items);
    QCoro::Task<> cancelAll(QList<DownloadItem> items);
    QCoro::Task<> removeAll(QList<DownloadItem> items, bool deleteFiles);
    QCoro::Task<> clear(bool completedOnly, bool deleteFiles);
    QCoro::Task<> openDownloads();

signals:
    // `title`: "Downloads" or "Download file".
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);
    // A download left the list through one of these actions.
    void removed(qint64 id);

private:
    // What a bulk action says when it ends: `noun` counts the items ("active download"),
    // `failed` and `done` follow the count, `nothing` when no item applied.
    struct BulkActionTexts {
        QString noun;
        QString failed;
        QString done;
        QString nothing;
    };
    // What a bulk step did with one download: `skipped` when, as the list has it now, the action
    // no longer applies to it (another press has retried it, it has finished meanwhile).
    enum class StepOutcome { done, skipped, failed };
    using BulkStep = std::function<QCoro::Task<StepOutcome>(LibraryActionContext, DownloadItem)>;

    // The options a retry runs with: none while the user's cannot be read (see
    // YtDlpSettingsNotifier::settingsForRun).
    static QCoro::Task<std::optional<YtDlpSettings>> settingsForRetry(LibraryActionContext context);
    // The steps on one download, on what was taken when the action started.
    static QCoro::Task<RetryOutcome> queueAgain(LibraryActionContext context, DownloadItem item);
    static QCoro::Task<StepOutcome> cancelOne(LibraryActionContext context, DownloadItem item);
    // Whether the entry went.
    static QCoro::Task<bool> removeOne(LibraryActionContext context, DownloadItem item, bool deleteFiles);
    // Runs `step` on each of `items` whose status `applies`, one after another, then reports
    // what it did and what failed.
    QCoro::Task<> runThenReport(QList<DownloadItem> items, bool (*applies)(DownloadStatus), BulkStep step,
                                BulkActionTexts texts);
    // What a bulk action says: what succeeded, then what failed (each only when it happened).
    static QString bulkOutcomeText(int done, int failed, const BulkActionTexts& texts);
    // Tells that a download went or, with `notify`, that its removal failed.
    void noteRemoval(qint64 id, bool entryRemoved, bool notify);
    std::optional<DownloadItem> findItem(const QVariant& id) const;
    void say(const QString& message, AppNotificationKind kind, const QString& title = QStringLiteral("Downloads"));

    ContextSource _context;
};
