#pragma once

#include "features/downloads/download_library_rows.h"
#include "features/downloads/library_actions.h"
#include "services/download_path/download_path_service.h"
#include "state/download_list_model.h"
#include "state/download_list_proxy_model.h"
#include "state/downloads_notifier.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

// The downloads library: the shown list (search, status chips, filters, order, date groups),
// the overview counts and selection. The actions on downloads run in `actions`, whose notices
// this view model hands on through `notice`.
class DownloadsLibraryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadsNotifier* downloads READ downloads WRITE setDownloads NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadListModel* downloadList READ downloadList WRITE setDownloadList NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadSortNotifier* downloadSort READ downloadSort WRITE setDownloadSort NOTIFY dependenciesChanged)
    Q_PROPERTY(YtDlpSettingsNotifier* ytDlpSettings MEMBER _settings NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadPathService* downloadFolders MEMBER _downloadFolders NOTIFY dependenciesChanged)
    Q_PROPERTY(LibraryActions* actions READ actions CONSTANT)
    Q_PROPERTY(DownloadLibraryRows* rows READ rows NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadListProxyModel* shown READ shown NOTIFY dependenciesChanged)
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
    // The page sets the sources through the properties.
    explicit DownloadsLibraryViewModel(QObject* parent = nullptr);
    // The date headings and filters count from `now` (tests fix the day).
    DownloadsLibraryViewModel(DownloadsNotifier* downloads, DownloadListModel* downloadList,
                              DownloadSortNotifier* downloadSort, YtDlpSettingsNotifier* ytDlpSettings,
                              DownloadPathService* downloadFolders,
                              DayChangeTimer::Clock now = &QDateTime::currentDateTime, QObject* parent = nullptr);
    ~DownloadsLibraryViewModel() override;

    DownloadsNotifier* downloads() const { return _downloads; }
    void setDownloads(DownloadsNotifier* downloads);
    DownloadListModel* downloadList() const { return _list; }
    void setDownloadList(DownloadListModel* list);
    DownloadSortNotifier* downloadSort() const { return _sort; }
    void setDownloadSort(DownloadSortNotifier* sort);
    LibraryActions* actions() { return &_actions; }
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

    Q_INVOKABLE void reload();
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

    // The bulk actions on the selection: each ends selection mode after it has reported.
    Q_INVOKABLE void retrySelected();
    Q_INVOKABLE void cancelSelected();
    Q_INVOKABLE void removeSelected(bool deleteFiles);
    // Their awaitable forms; tests await them. Each goes on to its end when the page goes
    // meanwhile.
    QCoro::Task<> retrySelection();
    QCoro::Task<> cancelSelection();
    QCoro::Task<> removeSelection(bool deleteFiles);

signals:
    void dependenciesChanged();
    void viewChanged();
    void countsChanged();
    void selectionChanged();
    // `title`: "Downloads" or "Download file".
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    using BulkAction = std::function<QCoro::Task<>(LibraryActions&, QList<DownloadItem>)>;
    // Runs `action` on the selected downloads, then ends selection mode when the page is still
    // there.
    QCoro::Task<> actOnSelection(BulkAction action);
    LibraryActionContext actionContext() const;
    void connectSources();
    // The list's tally; empty before the list is handed in.
    DownloadListModel::Tally tally() const;
    QList<DownloadItem> selectedItems() const;

    QPointer<DownloadsNotifier> _downloads;
    QPointer<DownloadListModel> _list;
    QPointer<DownloadSortNotifier> _sort;
    YtDlpSettingsNotifier* _settings = nullptr;
    DownloadPathService* _downloadFolders = nullptr;
    DayChangeTimer::Clock _now = &QDateTime::currentDateTime;
    LibraryActions _actions;
    std::unique_ptr<DownloadListProxyModel> _shown;
    std::unique_ptr<DownloadLibraryRows> _rows;
    QSet<qint64> _selected;
    bool _selecting = false;
};
