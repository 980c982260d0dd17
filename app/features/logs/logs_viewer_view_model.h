#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "features/logs/log_entry_filter_model.h"
#include "features/logs/log_entry_list_model.h"
#include "state/choice_notifiers.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <functional>

#include <qcoro/qcorotask.h>

// The log viewer: reads the application log once when opened (and on "Refresh"), newest first,
// with a text search and a level filter over it, copies the visible records as plain text and
// clears the log.
class LogsViewerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LogEntryFilterModel* entries READ entries CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // -1 for "All", else the level's position.
    Q_PROPERTY(int levelFilter READ levelFilter WRITE setLevelFilter NOTIFY levelFilterChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY visibleCountChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY visibleCountChanged)
    // Followed so that the summary names the level the log records now.
    Q_PROPERTY(LogLevelNotifier* logLevel READ logLevel WRITE setLogLevel NOTIFY summaryChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
public:
    // Where the records come from; the program reads the application log.
    using Reader = std::function<QCoro::Task<QList<AppLogEntry>>()>;

    explicit LogsViewerViewModel(QObject* parent = nullptr);
    LogsViewerViewModel(Reader reader, QObject* parent = nullptr);

    LogEntryFilterModel* entries() { return &_filtered; }
    bool loading() const { return _loading; }
    int levelFilter() const { return _filtered.levelFilter(); }
    void setLevelFilter(int level);
    QString query() const { return _query; }
    void setQuery(const QString& query);
    int visibleCount() const { return _filtered.rowCount(); }
    int totalCount() const { return _all.rowCount(); }
    LogLevelNotifier* logLevel() const { return _logLevel; }
    void setLogLevel(LogLevelNotifier* holder);
    QString summary() const;

    // Reads every record again.
    QCoro::Task<> loadLogs();
    Q_INVOKABLE void reload() { loadLogs(); }
    // The visible records as text, oldest first, a blank line between records.
    QString visibleText() const;
    // Puts the visible records on the clipboard.
    Q_INVOKABLE void copyVisible();
    // Empties the log (which then holds the marker "Logs cleared") and reads it again. The page
    // asks the user first.
    QCoro::Task<> clearLogs();
    Q_INVOKABLE void clear() { clearLogs(); }

    // One record as plain text: "[time] [LEVEL] message", then "Error: ..." and the stack trace.
    static QString humanReadable(const AppLogEntry& entry);

signals:
    void loadingChanged();
    void levelFilterChanged();
    void queryChanged();
    void visibleCountChanged();
    void summaryChanged();
    // A load has finished (the page plays the list's entrance).
    void loaded();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    void setLoading(bool loading);

    Reader _reader;
    LogEntryListModel _all;
    LogEntryFilterModel _filtered;
    QPointer<LogLevelNotifier> _logLevel;
    QString _query;
    bool _loading = true;
};
