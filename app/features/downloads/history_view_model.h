#pragma once

#include "features/downloads/download_library_rows.h"
#include "features/downloads/library_actions.h"
#include "state/download_list_model.h"
#include "state/download_list_proxy_model.h"
#include "state/downloads_notifier.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>


// The downloads library: the shown list (search, status chips, filters, order, date groups),
// the overview counts, selection and the actions on one download, on the selection and on the
// whole library. Notices are handed to the page through `notice`.
class HistoryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadsNotifier* downloads READ downloads WRITE setDownloads NOTIFY sourcesChanged)
    Q_PROPERTY(DownloadListModel* downloadList READ downloadList WRITE setDownloadList NOTIFY sourcesChanged)
    Q_PROPERTY(DownloadSortNotifier* downloadSort READ downloadSort WRITE setDownloadSort NOTIFY sourcesChanged)
    Q_PROPERTY(YtDlpSettingsNotifier* ytDlpSettings MEMBER _settings NOTIFY sourcesChanged)
    Q_PROPERTY(DownloadLibraryRows* rows READ rows NOTIFY sourcesChanged)
    Q_PROPERTY(DownloadListProxyModel* shown READ shown NOTIFY sourcesChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY viewChanged)
    Q_PROPERTY(int statusFilter READ statusFilter WRITE setStatusFilter NOTIFY viewChanged)
    Q_PROPERTY(int dateFilter READ dateFilter NOTIFY viewChanged)
    Q_PROPERTY(int mediaFilter READ mediaFilter NOTIFY viewChanged)
    Q_PROPERTY(int artifactFilter READ artifactFilter NOTIFY viewChanged)
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY viewChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY viewChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY viewChanged)
    Q_PROPERTY(int sortBy READ sortBy WRITE setSortBy NOTIFY viewChanged)
    Q_PROPERTY(QString emptyState READ emptyState NOTIFY viewChanged)
    Q_PROPERTY(int loadState READ loadState NOTIFY countsChanged)
    Q_PROPERTY(QVariantList statusCounts READ statusCounts NOTIFY countsChanged)
    Q_PROPERTY(QString overviewLine READ overviewLine NOTIFY countsChanged)
    Q_PROPERTY(QString totalsLine READ totalsLine NOTIFY countsChanged)
    Q_PROPERTY(bool selecting READ selecting NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool allShownSelected READ allShownSelected NOTIFY selectionChanged)

public:
    explicit HistoryViewModel(QObject* parent = nullptr);
    // The date headings and filters count from `now` (tests fix the day).
    explicit HistoryViewModel(DayChangeTimer::Clock now, QObject* parent = nullptr);
    ~HistoryViewModel() override;

    DownloadsNotifier* downloads() const { return _downloads; }
    void setDownloads(DownloadsNotifier* downloads);
    DownloadListModel* downloadList() const { return _list; }
    void setDownloadList(DownloadListModel* list);
    DownloadSortNotifier* downloadSort() const { return _sort; }
    void setDownloadSort(DownloadSortNotifier* sort);
    void setYtDlpSettings(YtDlpSettingsNotifier* settings) { _settings = settings; }
    DownloadLibraryRows* rows() const { return _rows.get(); }
    DownloadListProxyModel* shown() const { return _shown.get(); }

    QString searchText() const;
    void setSearchText(const QString& text);
    int statusFilter() const;
    void setStatusFilter(int filter);
    int dateFilter() const;
    int mediaFilter() const;
    int artifactFilter() const;
    int activeFilterCount() const;
    int resultCount() const;
    QString resultText() const;
    int sortBy() const;
    void setSortBy(int order);
    // "loading", "failed", "noItems" (nothing stored), "noMatch" (all hidden), or "" (rows shown).
    QString emptyState() const;
    int loadState() const;
    // The counts of the status chips, in chip order: all, active, ready, attention.
    QVariantList statusCounts() const;
    QString overviewLine() const;
    QString totalsLine() const;
    bool selecting() const { return _selecting; }
    int selectedCount() const { return static_cast<int>(_selected.size()); }
    bool allShownSelected() const;

    Q_INVOKABLE void applyFilters(int date, int media, int artifact);
    Q_INVOKABLE void resetFilters();
    Q_INVOKABLE void startSelecting();
    Q_INVOKABLE void toggleSelection(const QVariant& id);
    Q_INVOKABLE void selectAllShown();
    Q_INVOKABLE void finishSelecting();
    // Whether the "Delete files from the device" box starts ticked for these ids: when any of
    // them has a main file.
    Q_INVOKABLE bool deleteFilesByDefault(const QVariantList& ids) const;
    Q_INVOKABLE QVariantList selectedIds() const;
    Q_INVOKABLE int clearableCount(bool completedOnly) const;
    Q_INVOKABLE QVariantMap details(const QVariant& id) const;

    // Actions: each runs on its own and reports through `notice`.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void retry(const QVariant& id);
    Q_INVOKABLE void cancel(const QVariant& id);
    Q_INVOKABLE void remove(const QVariant& id, bool deleteFiles);
    Q_INVOKABLE void retrySelected();
    Q_INVOKABLE void cancelSelected();
    Q_INVOKABLE void removeSelected(bool deleteFiles);
    Q_INVOKABLE void clearLibrary(bool completedOnly, bool deleteFiles);
    Q_INVOKABLE void openDownloadsFolder();
    // The card's file actions.
    Q_INVOKABLE void openFile(const QString& path);
    Q_INVOKABLE void openFolderOf(const QVariant& id);
    // Offers the main file to other programs (see FileShare); `window` owns a share sheet.
    Q_INVOKABLE void shareFile(const QVariant& id, QWindow* window = nullptr);
    Q_INVOKABLE void copySourceLink(const QVariant& id);

    // The awaitable forms the actions run; tests await them. Each goes on to its end when the
    // page goes meanwhile (only its notices are dropped).
    QCoro::Task<bool> retryItem(DownloadItem item, bool notify = true);
    QCoro::Task<bool> cancelItem(DownloadItem item, bool notify = true);
    QCoro::Task<bool> deleteItem(DownloadItem item, bool deleteFiles, bool notify = true);
    QCoro::Task<> retrySelection();
    QCoro::Task<> cancelSelection();
    QCoro::Task<> removeSelection(bool deleteFiles);
    QCoro::Task<> clear(bool completedOnly, bool deleteFiles);
    QCoro::Task<> openDownloads();

signals:
    void sourcesChanged();
    void viewChanged();
    void countsChanged();
    void selectionChanged();
    // `kind`: "success", "info" or "error"; `title`: "Downloads" or "Download file".
    void notice(const QString& message, const QString& title, const QString& kind);

private:
    // What a bulk action on the selection says when it ends: `noun` counts the items ("active
    // download"), `failed` and `done` follow the count, `nothing` when no item applied.
    struct BulkActionTexts {
        QString noun;
        QString failed;
        QString done;
        QString nothing;
    };
    using BulkStep = std::function<QCoro::Task<bool>(LibraryActionContext, DownloadItem)>;
    // Runs `step` on each selected item whose status `applies`, one after another, reports the
    // outcome and ends selection mode.
    QCoro::Task<> actOnSelection(bool (*applies)(DownloadStatus), BulkStep step, BulkActionTexts texts);
    // What a bulk action says: what succeeded, then what failed (each only when it happened).
    static QString bulkOutcomeText(int done, int failed, const BulkActionTexts& texts);
    LibraryActionContext actionContext() const;
    // Drops a removed download from the selection and tells, with `notify`, what stayed behind.
    void noteRemoval(const DownloadItem& item, const LibraryActions::Removal& removal, bool notify);
    void connectSources();
    void recount();
    std::optional<DownloadItem> itemById(const QVariant& id) const;
    QList<DownloadItem> selectedItems() const;
    void say(const QString& message, const QString& kind, const QString& title = QStringLiteral("Downloads"));

    QPointer<DownloadsNotifier> _downloads;
    QPointer<DownloadListModel> _list;
    QPointer<DownloadSortNotifier> _sort;
    YtDlpSettingsNotifier* _settings = nullptr;
    DayChangeTimer::Clock _now = &QDateTime::currentDateTime;
    std::unique_ptr<DownloadListProxyModel> _shown;
    std::unique_ptr<DownloadLibraryRows> _rows;
    QSet<qint64> _selected;
    bool _selecting = false;
    std::array<int, 4> _counts{};
    qint64 _totalBytes = 0;
};
