/*
 * Combines a level test and a text test per source row, and filters again only when either setting
 * really changes.
 */
#include "features/logs/log_entry_filter_model.h"

// The source is held as a plain pointer of its own type, for `entry` and `searchText`, and must
// outlive the filter.
LogEntryFilterModel::LogEntryFilterModel(LogEntryListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), _source(source) {
    setSourceModel(source);
}

void LogEntryFilterModel::setLevelFilter(int level) {
    if (_level != level) {
        _level = level;
        invalidateFilter();
    }
}

void LogEntryFilterModel::setQuery(const QString& query) {
    const QString needle = query.trimmed().toLower();
    // Compared after trimming and lower-casing, so typing a trailing space filters nothing again.
    if (_needle != needle) {
        _needle = needle;
        invalidateFilter();
    }
}

bool LogEntryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const AppLogEntry& entry = _source->entry(sourceRow);
    // A session marker has no level, so choosing any level hides it.
    if (_level >= 0 && (!entry.level() || int(*entry.level()) != _level)) {
        return false;
    }
    if (_needle.isEmpty()) {
        return true;
    }
    return _source->searchText(sourceRow).contains(_needle) ||
           (entry.level() && logLevelName(*entry.level()).contains(_needle));
}
