/*
 * Feeds a downloads history page with a filtered list, counts, a selection and the actions on
 * single downloads, on the selection and on the whole library. Once the notifier, list and sort
 * sources are all set, connectSources builds the proxy and rows and ties the notifier's signals to
 * recount, which fills the counts that the text getters read. Actions find their items in the
 * notifier, copy them and await LibraryActions or the path service. Results go out as `notice`
 * through say. Since the page may be destroyed during an await, the coroutines that touch it
 * afterwards hold a QPointer to it and test that first.
 */
#include "features/downloads/history_view_model.h"

#include "features/downloads/download_card_facts.h"
#include "features/downloads/library_actions.h"
#include "platform/file_share.h"
#include "services/download_path/download_path_service.h"
#include "shared/log/app_logger.h"
#include "state/download_list_model.h"
#include "state/downloads_notifier.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace {

using namespace DownloadLibrary;

// Adds a plain "s" for every number but 1, so the noun has to form its plural that way: "1
// result", "0 results", "3 active downloads".
QString counted(int n, const QString& noun) {
    return QStringLiteral("%1 %2%3").arg(n).arg(noun, n == 1 ? QString() : QStringLiteral("s"));
}

// Decides which selected downloads a bulk retry takes up. The retry of a single item does not ask
// it.
bool isRetryable(DownloadStatus status) {
    return status == DownloadStatus::failed || status == DownloadStatus::cancelled;
}

}  // namespace

HistoryViewModel::HistoryViewModel(QObject* parent) : QObject(parent) {}

HistoryViewModel::HistoryViewModel(DayChangeTimer::Clock now, QObject* parent) : QObject(parent), _now(std::move(now)) {}

HistoryViewModel::~HistoryViewModel() {
    _rows.reset();  // it watches the proxy
}

void HistoryViewModel::setDownloads(DownloadsNotifier* downloads) {
    if (downloads != _downloads) {
        _downloads = downloads;
        connectSources();
    }
}

void HistoryViewModel::setDownloadList(DownloadListModel* list) {
    if (list != _list) {
        _list = list;
        connectSources();
    }
}

void HistoryViewModel::setDownloadSort(DownloadSortNotifier* sort) {
    if (sort != _sort) {
        _sort = sort;
        connectSources();
    }
}

void HistoryViewModel::connectSources() {
    // The sources may be set in any order, and nothing is built until the last of the three is
    // there. After that the `_shown` test keeps a further call from building and connecting a
    // second time.
    if (!_downloads || !_list || !_sort || _shown) {
        emit sourcesChanged();
        return;
    }
    _shown = std::make_unique<DownloadListProxyModel>(*_list, *_sort, _now);
    // The rows receive the selection set and the mode flag here; later changes to either are made
    // known through refreshCards.
    _rows = std::make_unique<DownloadLibraryRows>(*_shown, _selected, _selecting);
    connect(_shown.get(), &DownloadListProxyModel::countChanged, this, &HistoryViewModel::viewChanged);
    connect(_sort, &DownloadSortNotifier::changed, this, &HistoryViewModel::viewChanged);
    connect(_downloads, &DownloadsNotifier::changed, this, &HistoryViewModel::recount);
    connect(_downloads, &DownloadsNotifier::itemChanged, this, [this](int, DownloadFields fields) {
        // Only status and file size feed the counts and the byte total, so changes to other fields
        // do not cost a pass over the whole list. The mask is non-zero when either of the two
        // changed.
        if (fields & (DownloadFields(DownloadField::status) | DownloadField::fileSize)) {
            recount();
        }
    });
    // The notifier may already hold downloads by now, and their earlier signals were not heard.
    // Counting before sourcesChanged means that views which react to it read real numbers.
    recount();
    emit sourcesChanged();
    emit viewChanged();
}

// Counts everything again from zero instead of adjusting by differences, so no change can be
// counted twice or missed. The slots are 0 for all, 1 for active, 2 for completed and 3 for the
// rest.
void HistoryViewModel::recount() {
    _counts = {};
    _totalBytes = 0;
    if (_downloads) {
        for (const DownloadItem& item : _downloads->items()) {
            ++_counts[0];
            // Each item lands in exactly one of the slots 1 to 3, so these add up to slot 0. With
            // 2 active, 5 completed and 1 other download the counts are {8, 2, 5, 1}.
            if (isActive(item.status())) {
                ++_counts[1];
            } else if (item.status() == DownloadStatus::completed) {
                ++_counts[2];
            } else {
                ++_counts[3];
            }
            // A download of unknown size adds nothing, so the total covers the known sizes only.
            _totalBytes += item.fileSize().value_or(0);
        }
    }
    emit countsChanged();
    // emptyState depends on the notifier's load state and count but is announced with the view, so
    // both signals are needed.
    emit viewChanged();
}

QString HistoryViewModel::searchText() const {
    return _shown ? _shown->searchText() : QString();
}

void HistoryViewModel::setSearchText(const QString& text) {
    if (_shown && text != _shown->searchText()) {
        _shown->setSearchText(text);
        emit viewChanged();
    }
}

int HistoryViewModel::statusFilter() const {
    return _shown ? static_cast<int>(_shown->statusFilter()) : 0;
}

void HistoryViewModel::setStatusFilter(int filter) {
    // Values that are not a valid filter index leave the current filter alone and emit nothing.
    if (_shown && filter >= 0 && filter <= 3) {
        _shown->setStatusFilter(static_cast<StatusFilter>(filter));
        emit viewChanged();
    }
}

int HistoryViewModel::dateFilter() const {
    return _shown ? static_cast<int>(_shown->dateFilter()) : 0;
}

int HistoryViewModel::mediaFilter() const {
    return _shown ? static_cast<int>(_shown->mediaFilter()) : 0;
}

int HistoryViewModel::artifactFilter() const {
    return _shown ? static_cast<int>(_shown->artifactFilter()) : 0;
}

int HistoryViewModel::activeFilterCount() const {
    // Counts only the filters set through applyFilters. Date 1 with media 2 and no artifact filter
    // gives 2, whatever the search text or status filter.
    return (dateFilter() != 0 ? 1 : 0) + (mediaFilter() != 0 ? 1 : 0) + (artifactFilter() != 0 ? 1 : 0);
}

int HistoryViewModel::resultCount() const {
    return _shown ? _shown->count() : 0;
}

QString HistoryViewModel::resultText() const {
    return counted(resultCount(), QStringLiteral("result"));
}

int HistoryViewModel::sortBy() const {
    return _sort ? static_cast<int>(_sort->state()) : 0;
}

void HistoryViewModel::setSortBy(int order) {
    // The view hears of the new order through the connection to the sort notifier's `changed`, so
    // nothing is emitted here.
    if (_sort) {
        _sort->setState(static_cast<DownloadSortBy>(order));
    }
}

int HistoryViewModel::loadState() const {
    return _downloads ? static_cast<int>(_downloads->loadState()) : 0;
}

// The order of the tests matters: loading and failure come before the count, since an empty list
// says nothing about storage until a load has succeeded. Only a list with stored items goes on to
// compare with the filtered count.
QString HistoryViewModel::emptyState() const {
    if (!_downloads || _downloads->loadState() == DownloadsNotifier::LoadState::loading) {
        return QStringLiteral("loading");
    }
    if (_downloads->loadState() == DownloadsNotifier::LoadState::failed) {
        return QStringLiteral("failed");
    }
    if (_downloads->count() == 0) {
        return QStringLiteral("noItems");
    }
    return resultCount() == 0 ? QStringLiteral("noMatch") : QString();
}

QVariantList HistoryViewModel::statusCounts() const {
    return {_counts[0], _counts[1], _counts[2], _counts[3]};
}

QString HistoryViewModel::overviewLine() const {
    return QStringLiteral("%1 ready · %2 active").arg(_counts[2]).arg(_counts[1]);
}

QString HistoryViewModel::totalsLine() const {
    QString line = QStringLiteral("%1 total · %2").arg(_counts[0]).arg(DownloadCardFacts::fileSizeText(_totalBytes));
    // The attention part appears only when there is something to attend to, so the line never ends
    // in "0 need attention".
    if (_counts[3] > 0) {
        line += QStringLiteral(" · %1 need attention").arg(_counts[3]);
    }
    return line;
}

bool HistoryViewModel::allShownSelected() const {
    const int shown = resultCount();
    // An empty view counts as not all selected; the loop alone would answer true for it.
    if (shown == 0) {
        return false;
    }
    for (int row = 0; row < shown; ++row) {
        const std::optional<qint64>& id = _shown->itemAt(row).id();
        if (id && !_selected.contains(*id)) {
            return false;
        }
    }
    return true;
}

void HistoryViewModel::applyFilters(int date, int media, int artifact) {
    if (!_shown) {
        return;
    }
    // Clamping keeps each cast inside the range used for its filter: a media value of 5 becomes 2.
    // The view is told once, after all three are set.
    _shown->setDateFilter(static_cast<DateFilter>(std::clamp(date, 0, 3)));
    _shown->setMediaFilter(static_cast<MediaFilter>(std::clamp(media, 0, 2)));
    _shown->setArtifactFilter(static_cast<ArtifactFilter>(std::clamp(artifact, 0, 3)));
    emit viewChanged();
}

// The three calls emit for themselves, so a reset can send viewChanged several times. Sorting and
// selection are not part of it.
void HistoryViewModel::resetFilters() {
    setSearchText(QString());
    setStatusFilter(0);
    applyFilters(0, 0, 0);
}

void HistoryViewModel::startSelecting() {
    if (!_selecting) {
        _selecting = true;
        if (_rows) {
            _rows->refreshCards();
        }
        emit selectionChanged();
    }
}

// Toggling from outside selection mode enters the mode with this download as its first choice,
// unless earlier ids are still in the set. An invalid or null id changes nothing.
void HistoryViewModel::toggleSelection(const QVariant& id) {
    if (!id.isValid() || id.isNull()) {
        return;
    }
    const qint64 value = id.toLongLong();
    const bool wasSelecting = _selecting;
    _selecting = true;
    // A successful `remove` means the download was selected and now is not; otherwise it is added.
    if (!_selected.remove(value)) {
        _selected.insert(value);
    }
    if (_rows) {
        // The switch into selection mode concerns more than the toggled card, so the single id is
        // passed only when the mode was already on.
        _rows->refreshCards(wasSelecting ? QSet<qint64>{value} : QSet<qint64>{});
    }
    emit selectionChanged();
}

void HistoryViewModel::selectAllShown() {
    QSet<qint64> ids;
    for (int row = 0; row < resultCount(); ++row) {
        if (const std::optional<qint64>& id = _shown->itemAt(row).id()) {
            ids.insert(*id);
        }
    }
    if (ids.isEmpty()) {
        return;
    }
    // If every shown download is already selected, the call deselects them; otherwise it adds the
    // missing ones. Selected downloads outside the current filter are untouched: with 4 and 5
    // shown and {5, 8} selected, the set becomes {4, 5, 8}, then {8}.
    if (_selected.contains(ids)) {
        _selected.subtract(ids);
    } else {
        _selected.unite(ids);
    }
    // Reached only when a shown row gave an id, so the proxy exists, and with it the rows built in
    // the same step.
    _rows->refreshCards();
    emit selectionChanged();
}

void HistoryViewModel::finishSelecting() {
    _selecting = false;
    _selected.clear();
    if (_rows) {
        _rows->refreshCards();
    }
    emit selectionChanged();
}

bool HistoryViewModel::deleteFilesByDefault(const QVariantList& ids) const {
    for (const QVariant& id : ids) {
        const std::optional<DownloadItem> item = itemById(id);
        // One download with a stored main file path settles it; whether the file is still on disk
        // is not asked.
        if (item && item->filePath()) {
            return true;
        }
    }
    return false;
}

QVariantList HistoryViewModel::selectedIds() const {
    // Built from the items rather than copied from the set, so an id whose download has gone is
    // not returned.
    QVariantList ids;
    for (const DownloadItem& item : selectedItems()) {
        ids << QVariant(*item.id());
    }
    return ids;
}

int HistoryViewModel::clearableCount(bool completedOnly) const {
    if (!_downloads) {
        return 0;
    }
    // Uses the same counts as the page, so this number covers the whole library and not just the
    // rows that pass the filters.
    return completedOnly ? _counts[2] : _counts[0];
}

QVariantMap HistoryViewModel::details(const QVariant& id) const {
    const std::optional<DownloadItem> item = itemById(id);
    return item ? DownloadCardFacts::details(*item) : QVariantMap();
}

// Returns a copy, so the caller can keep it across an await while the notifier's list changes. An
// unknown id gives nullopt, which the callers treat as nothing to do or as a missing file.
std::optional<DownloadItem> HistoryViewModel::itemById(const QVariant& id) const {
    // A null QVariant converts to 0, so without this test it would match a download whose id is 0.
    if (!_downloads || !id.isValid() || id.isNull()) {
        return std::nullopt;
    }
    const qint64 value = id.toLongLong();
    for (const DownloadItem& item : _downloads->items()) {
        // An empty optional does not equal any number, so items without an id are passed over.
        if (item.id() == value) {
            return item;
        }
    }
    return std::nullopt;
}

// Goes through all items of the notifier, so a selected download that the filters hide is still
// acted on. The copies stay valid when a later step removes items from the list.
QList<DownloadItem> HistoryViewModel::selectedItems() const {
    QList<DownloadItem> items;
    if (_downloads && !_selected.isEmpty()) {
        for (const DownloadItem& item : _downloads->items()) {
            if (item.id() && _selected.contains(*item.id())) {
                items << item;
            }
        }
    }
    return items;
}

// Mind the order: say takes the kind before the title, while the signal carries the title before
// the kind.
void HistoryViewModel::say(const QString& message, const QString& kind, const QString& title) {
    emit notice(message, title, kind);
}

void HistoryViewModel::reload() {
    if (_downloads) {
        _downloads->loadDownloads();
    }
}

LibraryActionContext HistoryViewModel::actionContext() const {
    return {_downloads, _settings ? _settings->settings() : YtDlpSettings()};
}

// The item is taken by value because the caller's own copy ends at the first suspension. The
// result is returned even when the page has gone, but the notice is then left out.
QCoro::Task<bool> HistoryViewModel::retryItem(DownloadItem item, bool notify) {
    const QPointer<HistoryViewModel> alive(this);
    const LibraryActions::RetryOutcome outcome = co_await LibraryActions::retry(actionContext(), item);
    if (alive && notify) {
        switch (outcome) {
        case LibraryActions::RetryOutcome::queued:
            say(QStringLiteral("Download added to the queue."), QStringLiteral("success"));
            break;
        case LibraryActions::RetryOutcome::noSavedFormat:
            say(QStringLiteral("This older item has no saved format. Inspect the link again."), QStringLiteral("error"));
            break;
        case LibraryActions::RetryOutcome::failed:
            say(QStringLiteral("The download could not be queued. Try again."), QStringLiteral("error"));
            break;
        }
    }
    // Only a queued download counts as success; a missing saved format and a failure both give
    // false.
    co_return outcome == LibraryActions::RetryOutcome::queued;
}

QCoro::Task<bool> HistoryViewModel::cancelItem(DownloadItem item, bool notify) {
    const QPointer<HistoryViewModel> alive(this);
    const bool cancelled = co_await LibraryActions::cancel(actionContext(), item);
    // Success is silent here, unlike in retryItem: only a failed cancel is reported.
    if (alive && notify && !cancelled) {
        say(QStringLiteral("The download could not be cancelled."), QStringLiteral("error"));
    }
    co_return cancelled;
}

// Brings the selection in line with one removal and, if asked, reports trouble. Both can happen at
// once: when the download went but one of its files was refused, it is deselected and the notice
// still appears.
void HistoryViewModel::noteRemoval(const DownloadItem& item, const LibraryActions::Removal& removal, bool notify) {
    if (removal.removed) {
        _selected.remove(*item.id());
    }
    if (notify && item.id() && (!removal.removed || !removal.refusedFiles.isEmpty())) {
        say(QStringLiteral("Some files could not be removed."), QStringLiteral("error"));
    }
}

QCoro::Task<bool> HistoryViewModel::deleteItem(DownloadItem item, bool deleteFiles, bool notify) {
    const QPointer<HistoryViewModel> alive(this);
    const LibraryActions::Removal removal = co_await LibraryActions::remove(actionContext(), item, deleteFiles);
    if (alive) {
        noteRemoval(item, removal, notify);
    }
    co_return removal.removed;
}

QCoro::Task<> HistoryViewModel::retrySelection() {
    // The texts are given in the order noun, failure ending, success ending, and the message for
    // when no selected item qualifies. The endings start with a space because they follow straight
    // after the noun.
    const BulkActionTexts texts{QStringLiteral("download"), QStringLiteral(" could not be queued."),
                                QStringLiteral(" added to the queue."),
                                QStringLiteral("No selected download can be retried.")};
    // Narrows the three-way retry outcome to the bool that a bulk step returns. The lambda
    // captures nothing: a coroutine keeps its parameters alive but not the captures of its lambda.
    co_await actOnSelection(&isRetryable, [](LibraryActionContext context, DownloadItem item) -> QCoro::Task<bool> {
        const LibraryActions::RetryOutcome outcome = co_await LibraryActions::retry(std::move(context), std::move(item));
        co_return outcome == LibraryActions::RetryOutcome::queued;
    }, texts);
}

QCoro::Task<> HistoryViewModel::cancelSelection() {
    // The noun is part of the result: with 2 cancelled and 1 failed the notice reads "2 active
    // downloads cancelled. 1 active download could not be cancelled."
    const BulkActionTexts texts{QStringLiteral("active download"), QStringLiteral(" could not be cancelled."),
                                QStringLiteral(" cancelled."), QStringLiteral("No selected download is active.")};
    co_await actOnSelection(&isActive, &LibraryActions::cancel, texts);
}

// For removals, 3 done and 1 failed gives "3 downloads removed. 1 download could not be removed."
// The callers never pass two zeros, which would come out as a failure text about 0 downloads.
QString HistoryViewModel::bulkOutcomeText(int done, int failed, const BulkActionTexts& texts) {
    const QString failures = counted(failed, texts.noun) + texts.failed;
    if (done == 0) {
        return failures;  // never "0 downloads removed."
    }
    const QString successes = counted(done, texts.noun) + texts.done;
    return failed == 0 ? successes : successes + QLatin1Char(' ') + failures;
}

// Runs the step on one item after another, each awaited before the next starts, and sums up in one
// notice. An empty selection returns early and leaves selection mode as it is.
QCoro::Task<> HistoryViewModel::actOnSelection(bool (*applies)(DownloadStatus), BulkStep step, BulkActionTexts texts) {
    const QList<DownloadItem> items = selectedItems();
    if (items.isEmpty()) {
        co_return;
    }
    // Each step runs on what was taken here: the page may go while they run, and they go on.
    const QPointer<HistoryViewModel> alive(this);
    // Taken once before the loop, because building it reads members of a page that may be gone
    // after the first await.
    const LibraryActionContext context = actionContext();
    int done = 0;
    int failed = 0;
    for (const DownloadItem& item : items) {
        // The status is the one copied at the start, so a download that changes while earlier
        // steps run is still judged by its old state.
        if (applies(item.status())) {
            const bool succeeded = co_await step(context, item);
            (succeeded ? done : failed) += 1;
        }
    }
    if (!alive) {
        co_return;
    }
    // Both counters at zero means that no item qualified, which is told as information rather than
    // as an error.
    if (done == 0 && failed == 0) {
        say(texts.nothing, QStringLiteral("info"));
    } else {
        say(bulkOutcomeText(done, failed, texts), failed > 0 ? QStringLiteral("error") : QStringLiteral("success"));
    }
    finishSelecting();
}

QCoro::Task<> HistoryViewModel::removeSelection(bool deleteFiles) {
    // The last text is empty because it is not used: removal applies to every selected item, so
    // there is always an outcome to report.
    const BulkActionTexts texts{QStringLiteral("download"), QStringLiteral(" could not be removed."),
                                QStringLiteral(" removed."), QString()};
    const QList<DownloadItem> items = selectedItems();
    if (items.isEmpty()) {
        co_return;
    }
    const QPointer<HistoryViewModel> alive(this);
    const LibraryActionContext context = actionContext();
    int removed = 0;
    for (const DownloadItem& item : items) {
        const LibraryActions::Removal removal = co_await LibraryActions::remove(context, item, deleteFiles);
        removed += removal.removed ? 1 : 0;
        if (alive) {
            // Passing false keeps the single removals quiet, since one summary follows at the end.
            // The selection is still updated item by item.
            noteRemoval(item, removal, false);
        }
    }
    if (!alive) {
        co_return;
    }
    finishSelecting();
    // Every item was tried, so whatever was not removed has failed: 5 items with 4 removed leaves
    // 1.
    const int failed = static_cast<int>(items.size()) - removed;
    say(bulkOutcomeText(removed, failed, texts), failed > 0 ? QStringLiteral("error") : QStringLiteral("success"));
}

// Works on the whole library or all its completed downloads, whatever the filters and the
// selection show.
QCoro::Task<> HistoryViewModel::clear(bool completedOnly, bool deleteFiles) {
    // The items are gathered before the first removal, because removing changes the very list that
    // would be walked.
    QList<DownloadItem> items;
    if (_downloads) {
        for (const DownloadItem& item : _downloads->items()) {
            if (!completedOnly || item.status() == DownloadStatus::completed) {
                items << item;
            }
        }
    }
    if (items.isEmpty()) {
        say(QStringLiteral("There is nothing to clear."), QStringLiteral("info"));
        co_return;
    }
    const QPointer<HistoryViewModel> alive(this);
    const LibraryActionContext context = actionContext();
    for (const DownloadItem& item : items) {
        const LibraryActions::Removal removal = co_await LibraryActions::remove(context, item, deleteFiles);
        if (alive) {
            // There is no closing summary here, so each removal that leaves something behind gives
            // its own notice.
            noteRemoval(item, removal, true);
        }
    }
}

// Opens the folder from the settings, or the service's default folder when that is empty or no
// settings are set. The settings are read before the first await, while the page is certain to
// exist.
QCoro::Task<> HistoryViewModel::openDownloads() {
    const QPointer<HistoryViewModel> alive(this);
    QString folder = _settings ? _settings->settings().downloadPath() : QString();
    if (folder.isEmpty()) {
        folder = co_await DownloadPathService::instance().getDefaultDownloadPath();
    }
    const bool opened = co_await DownloadPathService::instance().openDownloadLocation(folder);
    if (alive && !opened) {
        say(QStringLiteral("The download folder could not be opened."), QStringLiteral("error"));
    }
}

void HistoryViewModel::retry(const QVariant& id) {
    // The entry points by id look the download up and start a task without waiting for it; QCoro
    // runs it to its end with the handle dropped. An id that is not found does nothing.
    if (const std::optional<DownloadItem> item = itemById(id)) {
        retryItem(*item);
    }
}

void HistoryViewModel::cancel(const QVariant& id) {
    if (const std::optional<DownloadItem> item = itemById(id)) {
        cancelItem(*item);
    }
}

void HistoryViewModel::remove(const QVariant& id, bool deleteFiles) {
    if (const std::optional<DownloadItem> item = itemById(id)) {
        deleteItem(*item, deleteFiles);
    }
}

void HistoryViewModel::retrySelected() {
    retrySelection();
}

void HistoryViewModel::cancelSelected() {
    cancelSelection();
}

void HistoryViewModel::removeSelected(bool deleteFiles) {
    removeSelection(deleteFiles);
}

void HistoryViewModel::clearLibrary(bool completedOnly, bool deleteFiles) {
    // Returns at the first suspension, so the removals may still be running when the caller goes
    // on.
    clear(completedOnly, deleteFiles);
}

void HistoryViewModel::openDownloadsFolder() {
    openDownloads();
}

void HistoryViewModel::openFile(const QString& path) {
    // The tests run from left to right and stop at the first that fails, so the system is asked
    // only for a file that exists. fromLocalFile builds a proper file URL, so characters such as
    // "#" in a name are not read as URL syntax.
    const bool opened = !path.isEmpty() && QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened) {
        // The log tells a refused file from a missing one, while the user gets one message for
        // both. An empty path is logged as not found.
        AppLogger::error(QStringLiteral("Could not open downloaded file"),
                         QFileInfo::exists(path) ? QStringLiteral("The system could not open ") + path
                                                 : QStringLiteral("File not found"));
        say(QStringLiteral("This file is missing or cannot be opened."), QStringLiteral("error"),
            QStringLiteral("Download file"));
    }
}

void HistoryViewModel::openFolderOf(const QVariant& id) {
    const std::optional<DownloadItem> item = itemById(id);
    if (!item || !item->filePath() || item->filePath()->isEmpty()) {
        return;
    }
    // Drops the file name: "/media/clips/a.mp4" gives "/media/clips".
    const QString folder = QFileInfo(*item->filePath()).path();
    // The pointer and folder are passed as parameters, which the coroutine copies into its own
    // frame. As captures they would be gone once this temporary lambda ends, while the task may
    // still be waiting.
    [](QPointer<HistoryViewModel> self, QString folder) -> QCoro::Task<> {
        const bool opened = co_await DownloadPathService::instance().openDownloadLocation(folder);
        if (self && !opened) {
            self->say(QStringLiteral("The download folder could not be opened."), QStringLiteral("error"),
                      QStringLiteral("Download file"));
        }
    }(this, folder);
}

void HistoryViewModel::shareFile(const QVariant& id, QWindow* window) {
    const std::optional<DownloadItem> item = itemById(id);
    // This test also covers a download without a main file, so the path can be dereferenced below.
    if (!item || !DownloadCardFacts::mainFileExists(*item)) {
        say(QStringLiteral("This file is no longer available."), QStringLiteral("error"), QStringLiteral("Download file"));
        return;
    }
    try {
        // Only the clipboard way gets a notice, because the user still has to paste the file
        // somewhere.
        if (FileShare::shareFile(*item->filePath(), window) == FileShare::Way::clipboard) {
            say(QStringLiteral("The file is on the clipboard: paste it into another program to share it."),
                QStringLiteral("info"), QStringLiteral("Download file"));
        }
    } catch (const std::exception& error) {
        // The exception text goes to the log only; the user sees a plain message, and the error
        // does not leave this method.
        AppLogger::error(QStringLiteral("Could not share downloaded file"), AppLogger::describe(error));
        say(QStringLiteral("The file could not be shared."), QStringLiteral("error"), QStringLiteral("Download file"));
    }
}

void HistoryViewModel::copySourceLink(const QVariant& id) {
    if (const std::optional<DownloadItem> item = itemById(id)) {
        // Copies the download's own url, so it works even when the downloaded file is gone. An
        // unknown id leaves the clipboard as it was.
        QGuiApplication::clipboard()->setText(item->url());
        say(QStringLiteral("Source link copied."), QStringLiteral("success"), QStringLiteral("Download file"));
    }
}
