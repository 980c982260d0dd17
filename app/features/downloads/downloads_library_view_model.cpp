/*
 * Feeds a downloads page with one filtered and sorted list, its counts and a selection. The three
 * list sources may arrive in any order through the setters; once all are present, connectSources
 * builds the proxy and the rows on top of it, and until then the getters fall back to empty or
 * zero values. Filter setters write into the proxy and emit viewChanged, while the counts are read
 * from the list's tally. The rows are built with the selection set and the mode flag, so the
 * selection methods call refreshCards after changing them. Bulk actions copy the selected items,
 * await LibraryActions and then end selection mode.
 */
#include "features/downloads/downloads_library_view_model.h"

#include "features/downloads/download_card_facts.h"

using namespace DownloadLibrary;

// The actions get a function rather than a finished context, so settings and folders assigned
// after construction still reach them.
DownloadsLibraryViewModel::DownloadsLibraryViewModel(QObject* parent)
    : QObject(parent), _actions([this] { return actionContext(); }, this) {
    connect(&_actions, &LibraryActions::notice, this, &DownloadsLibraryViewModel::notice);
    // A download that went is no longer selected.
    connect(&_actions, &LibraryActions::removed, this, [this](qint64 id) { _selected.remove(id); });
}

DownloadsLibraryViewModel::DownloadsLibraryViewModel(DownloadsNotifier* downloads, DownloadListModel* downloadList,
                                                     DownloadSortNotifier* downloadSort,
                                                     YtDlpSettingsNotifier* ytDlpSettings,
                                                     DownloadPathService* downloadFolders, DayChangeTimer::Clock now,
                                                     QObject* parent)
    : DownloadsLibraryViewModel(parent) {
    // The fields are set directly instead of through the setters, so connectSources runs once with
    // everything in place. The clock has to be stored before that call, because the proxy takes it
    // when it is built.
    _now = std::move(now);
    _settings = ytDlpSettings;
    _downloadFolders = downloadFolders;
    _downloads = downloads;
    _list = downloadList;
    _sort = downloadSort;
    connectSources();
}

DownloadsLibraryViewModel::~DownloadsLibraryViewModel() {
    // Members are destroyed in reverse order of declaration, so _selected would go before _rows.
    // Resetting here ends the rows while the selection they were built with still exists.
    _rows.reset();  // it watches the proxy
}

void DownloadsLibraryViewModel::setDownloads(DownloadsNotifier* downloads) {
    if (downloads != _downloads) {
        _downloads = downloads;
        connectSources();
    }
}

void DownloadsLibraryViewModel::setDownloadList(DownloadListModel* list) {
    if (list != _list) {
        _list = list;
        connectSources();
    }
}

void DownloadsLibraryViewModel::setDownloadSort(DownloadSortNotifier* sort) {
    if (sort != _sort) {
        _sort = sort;
        connectSources();
    }
}

void DownloadsLibraryViewModel::connectSources() {
    // With a source still missing, this only announces the new dependency. Once _shown exists it
    // does the same, so the proxy, the rows and their connections are made a single time.
    if (!_downloads || !_list || !_sort || _shown) {
        emit dependenciesChanged();
        return;
    }
    _shown = std::make_unique<DownloadListProxyModel>(*_list, *_sort, _now);
    // The rows take the proxy by dereference, so the proxy has to be built first.
    _rows = std::make_unique<DownloadLibraryRows>(*_shown, _selected, _selecting);
    connect(_shown.get(), &DownloadListProxyModel::countChanged, this, &DownloadsLibraryViewModel::viewChanged);
    connect(_sort, &DownloadSortNotifier::changed, this, &DownloadsLibraryViewModel::viewChanged);
    // The counts follow the list's tally, and the empty state the load state as well.
    const auto countsMoved = [this] {
        emit countsChanged();
        emit viewChanged();
    };
    connect(_downloads, &DownloadsNotifier::changed, this, countsMoved);
    connect(_list, &DownloadListModel::tallyChanged, this, countsMoved);
    // The signals come after both objects are built, so a binding that reads `rows` or `shown` in
    // response finds them.
    emit countsChanged();
    emit dependenciesChanged();
    emit viewChanged();
}

QString DownloadsLibraryViewModel::searchText() const {
    return _shown ? _shown->searchText() : QString();
}

void DownloadsLibraryViewModel::setSearchText(const QString& text) {
    // An unchanged text stops here, which keeps a two-way bound search field from setting off
    // needless updates.
    if (_shown && text != _shown->searchText()) {
        _shown->setSearchText(text);
        emit viewChanged();
    }
}

int DownloadsLibraryViewModel::statusFilter() const {
    return _shown ? static_cast<int>(_shown->statusFilter()) : 0;
}

void DownloadsLibraryViewModel::setStatusFilter(int filter) {
    // A value outside 0 to 3 is ignored and the current filter stays, unlike in applyFilters,
    // which clamps.
    if (_shown && filter >= 0 && filter <= 3) {
        _shown->setStatusFilter(static_cast<StatusFilter>(filter));
        emit viewChanged();
    }
}

int DownloadsLibraryViewModel::dateFilter() const {
    return _shown ? static_cast<int>(_shown->dateFilter()) : 0;
}

int DownloadsLibraryViewModel::mediaFilter() const {
    return _shown ? static_cast<int>(_shown->mediaFilter()) : 0;
}

int DownloadsLibraryViewModel::artifactFilter() const {
    return _shown ? static_cast<int>(_shown->artifactFilter()) : 0;
}

int DownloadsLibraryViewModel::activeFilterCount() const {
    // The search text and the status filter are left out of this number. With date 2, media 0 and
    // artifact 1 the result is 2.
    return (dateFilter() != 0 ? 1 : 0) + (mediaFilter() != 0 ? 1 : 0) + (artifactFilter() != 0 ? 1 : 0);
}

int DownloadsLibraryViewModel::resultCount() const {
    return _shown ? _shown->count() : 0;
}

QString DownloadsLibraryViewModel::resultText() const {
    return DownloadCardFacts::countText(resultCount(), QStringLiteral("result"));
}

int DownloadsLibraryViewModel::sortBy() const {
    return _sort ? static_cast<int>(_sort->state()) : 0;
}

// No viewChanged is emitted here: connectSources ties that signal to the sort notifier's own
// `changed`.
void DownloadsLibraryViewModel::setSortBy(int order) {
    if (_sort) {
        _sort->setState(static_cast<DownloadSortBy>(order));
    }
}

int DownloadsLibraryViewModel::loadState() const {
    return _downloads ? static_cast<int>(_downloads->loadState()) : 0;
}

// The load state is tested before the count, so a list that is still empty while loading is not
// reported as "noItems". With 5 downloads stored and none passing the filters, the answer is
// "noMatch".
QString DownloadsLibraryViewModel::emptyState() const {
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

DownloadListModel::Tally DownloadsLibraryViewModel::tally() const {
    return _list ? _list->tally() : DownloadListModel::Tally{};
}

QVariantList DownloadsLibraryViewModel::statusCounts() const {
    const DownloadListModel::Tally counts = tally();
    return {counts.all, counts.active, counts.completed, counts.attention()};
}

QString DownloadsLibraryViewModel::overviewLine() const {
    const DownloadListModel::Tally counts = tally();
    // With 4 completed and 1 active this reads "4 ready · 1 active".
    return QStringLiteral("%1 ready · %2 active").arg(counts.completed).arg(counts.active);
}

QString DownloadsLibraryViewModel::totalsLine() const {
    const DownloadListModel::Tally counts = tally();
    QString line =
        QStringLiteral("%1 total · %2").arg(counts.all).arg(DownloadCardFacts::fileSizeText(counts.totalBytes));
    if (counts.attention() > 0) {
        line += QStringLiteral(" · %1 need attention").arg(counts.attention());
    }
    return line;
}

bool DownloadsLibraryViewModel::allShownSelected() const {
    const int shown = resultCount();
    // Without this test the loop would find nothing unselected in an empty list and answer true.
    if (shown == 0) {
        return false;
    }
    for (int row = 0; row < shown; ++row) {
        const std::optional<qint64>& id = _shown->itemAt(row).id();
        // Rows without an id cannot be in the selection, so they do not count against the answer.
        if (id && !_selected.contains(*id)) {
            return false;
        }
    }
    return true;
}

void DownloadsLibraryViewModel::applyFilters(int date, int media, int artifact) {
    if (!_shown) {
        return;
    }
    // Out-of-range values are pulled to the nearest end before the cast: a date of 7 becomes 3,
    // and -1 becomes 0. All three filters are set before the single viewChanged.
    _shown->setDateFilter(static_cast<DateFilter>(std::clamp(date, 0, 3)));
    _shown->setMediaFilter(static_cast<MediaFilter>(std::clamp(media, 0, 2)));
    _shown->setArtifactFilter(static_cast<ArtifactFilter>(std::clamp(artifact, 0, 3)));
    emit viewChanged();
}

// Puts search, status and the three filters back to their neutral values through the ordinary
// setters, which do the signalling. The sort order and the selection stay as they are.
void DownloadsLibraryViewModel::resetFilters() {
    setSearchText(QString());
    setStatusFilter(0);
    applyFilters(0, 0, 0);
}

void DownloadsLibraryViewModel::startSelecting() {
    if (!_selecting) {
        _selecting = true;
        if (_rows) {
            _rows->refreshCards();
        }
        emit selectionChanged();
    }
}

// Flips one download and turns selection mode on if it was off. A null id is ignored, and
// deselecting the last download leaves the mode on until finishSelecting.
void DownloadsLibraryViewModel::toggleSelection(const QVariant& id) {
    if (!id.isValid() || id.isNull()) {
        return;
    }
    const qint64 value = id.toLongLong();
    const bool wasSelecting = _selecting;
    _selecting = true;
    // `remove` tells whether the id was there, so one call both tests and deselects. From {3, 5},
    // toggling 5 gives {3}, and toggling 7 gives {3, 5, 7}.
    if (!_selected.remove(value)) {
        _selected.insert(value);
    }
    if (_rows) {
        // When the mode was already on, only this card is named for the refresh. The toggle that
        // switches the mode on passes an empty set instead, since the mode is not a matter of one
        // card.
        _rows->refreshCards(wasSelecting ? QSet<qint64>{value} : QSet<qint64>{});
    }
    emit selectionChanged();
}

// Works as a toggle over the shown rows; selected downloads hidden by the filters are kept either
// way. With 1 and 2 shown and {1, 9} selected, the first call gives {1, 2, 9} and the second gives
// {9}.
void DownloadsLibraryViewModel::selectAllShown() {
    QSet<qint64> ids;
    for (int row = 0; row < resultCount(); ++row) {
        if (const std::optional<qint64>& id = _shown->itemAt(row).id()) {
            ids.insert(*id);
        }
    }
    if (ids.isEmpty()) {
        return;
    }
    if (_selected.contains(ids)) {
        _selected.subtract(ids);
    } else {
        _selected.unite(ids);
    }
    // No null check is needed: a non-empty `ids` means the proxy exists, and connectSources builds
    // the rows along with it.
    _rows->refreshCards();
    emit selectionChanged();
}

void DownloadsLibraryViewModel::finishSelecting() {
    _selecting = false;
    _selected.clear();
    if (_rows) {
        _rows->refreshCards();
    }
    emit selectionChanged();
}

bool DownloadsLibraryViewModel::deleteFilesByDefault(const QVariantList& ids) const {
    for (const QVariant& id : ids) {
        const std::optional<DownloadItem> item = LibraryActions::itemById(_downloads, id);
        // Only the stored path is looked at, not the disk.
        if (item && item->filePath()) {
            return true;
        }
    }
    return false;
}

QVariantList DownloadsLibraryViewModel::selectedIds() const {
    QVariantList ids;
    for (const DownloadItem& item : selectedItems()) {
        // The id can be dereferenced because selectedItems lets through only items that have one.
        ids << QVariant(*item.id());
    }
    return ids;
}

int DownloadsLibraryViewModel::clearableCount(bool completedOnly) const {
    if (!_downloads) {
        return 0;
    }
    return completedOnly ? tally().completed : tally().all;
}

QVariantMap DownloadsLibraryViewModel::details(const QVariant& id) const {
    const std::optional<DownloadItem> item = LibraryActions::itemById(_downloads, id);
    return item ? DownloadCardFacts::details(*item) : QVariantMap();
}

// Walks the notifier's items rather than the proxy, so selected downloads hidden by a filter are
// included. Ids that no longer match an item drop out, and the result holds copies in the
// notifier's order.
QList<DownloadItem> DownloadsLibraryViewModel::selectedItems() const {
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

void DownloadsLibraryViewModel::reload() {
    if (_downloads) {
        _downloads->loadDownloads();
    }
}

LibraryActionContext DownloadsLibraryViewModel::actionContext() const {
    // Built afresh on each call, so it carries the settings of that moment, or default ones when
    // no settings source is set.
    return {_downloads, _settings ? _settings->settings() : YtDlpSettings(), _downloadFolders, _settings};
}

QCoro::Task<> DownloadsLibraryViewModel::actOnSelection(BulkAction action) {
    const QList<DownloadItem> items = selectedItems();
    if (items.isEmpty()) {
        co_return;
    }
    // The page can be destroyed while the action is awaited, so `this` may be touched afterwards
    // only if the pointer still holds.
    const QPointer<DownloadsLibraryViewModel> alive(this);
    co_await action(_actions, items);
    if (alive) {
        finishSelecting();
    }
}

// Each names its action before the co_await: g++ 12 mishandles such temporaries inside a
// co_await expression.
QCoro::Task<> DownloadsLibraryViewModel::retrySelection() {
    const BulkAction action = &LibraryActions::retryAll;
    co_await actOnSelection(action);
}

QCoro::Task<> DownloadsLibraryViewModel::cancelSelection() {
    const BulkAction action = &LibraryActions::cancelAll;
    co_await actOnSelection(action);
}

QCoro::Task<> DownloadsLibraryViewModel::removeSelection(bool deleteFiles) {
    // Binds `deleteFiles` so that removal fits the two-argument BulkAction. The lambda is no
    // coroutine itself: it reads its capture while making the call and hands back the task of
    // removeAll.
    const BulkAction action = [deleteFiles](LibraryActions& actions, QList<DownloadItem> items) {
        return actions.removeAll(std::move(items), deleteFiles);
    };
    co_await actOnSelection(action);
}

void DownloadsLibraryViewModel::retrySelected() {
    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle,
    // so the caller does not wait.
    retrySelection();
}

void DownloadsLibraryViewModel::cancelSelected() {
    cancelSelection();
}

void DownloadsLibraryViewModel::removeSelected(bool deleteFiles) {
    removeSelection(deleteFiles);
}
