#pragma once

#include "features/logs/log_entry_list_model.h"

#include <QQmlEngine>
#include <QSortFilterProxyModel>

// The records the log viewer shows: those of the chosen level (every record, session markers
// included, when none is chosen) whose text or level name contains the query, newest first.
class LogEntryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit LogEntryFilterModel(LogEntryListModel* source, QObject* parent = nullptr);

    // -1 for every record, else a level's position.
    void setLevelFilter(int level);
    int levelFilter() const { return _level; }
    // The search text as typed; compared trimmed and lower-cased.
    void setQuery(const QString& query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    LogEntryListModel* _source;
    int _level = -1;
    QString _needle;
};
