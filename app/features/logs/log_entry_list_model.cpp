/*
 * Holds the log as two parallel lists, the records and their lower-cased search texts, which share
 * row numbers. `setEntries` is the one place that fills them, both within a single model reset.
 * The filter reads them directly by row, while QML goes through the roles.
 */
#include "features/logs/log_entry_list_model.h"

#include <algorithm>

LogEntryListModel::LogEntryListModel(QObject* parent) : QAbstractListModel(parent) {}

void LogEntryListModel::setEntries(const QList<AppLogEntry>& entriesOldestFirst) {
    beginResetModel();
    _entries = entriesOldestFirst;
    // Reversed before the search texts are built, so that row n of both lists is the same record.
    // Only this model's copy is turned round; the caller's list keeps its order.
    std::reverse(_entries.begin(), _entries.end());
    _searchTexts.clear();
    _searchTexts.reserve(_entries.size());
    for (const AppLogEntry& entry : std::as_const(_entries)) {
        _searchTexts.append(entry.searchableText().toLower());
    }
    endResetModel();
}

int LogEntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QString LogEntryListModel::formattedTime(const AppLogEntry& entry) {
    return entry.timestamp().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// A record with just an error gives that text without a separator, and one with neither gives an
// empty string.
QString LogEntryListModel::details(const AppLogEntry& entry) {
    QStringList parts;
    if (entry.error() && !entry.error()->isEmpty()) {
        parts << *entry.error();
    }
    if (entry.stackTrace() && !entry.stackTrace()->isEmpty()) {
        parts << *entry.stackTrace();
    }
    return parts.join(QStringLiteral("\n\n"));
}

QVariant LogEntryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const AppLogEntry& entry = _entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case MessageRole: return entry.message();
    // The level is optional, so it is tested before it is read; -1 can't clash with a real
    // position, which starts at 0.
    case LevelRole: return entry.level() ? int(*entry.level()) : -1;
    case LevelNameRole: return entry.level() ? logLevelName(*entry.level()) : QString();
    case TimeRole: return formattedTime(entry);
    case DetailsRole: return details(entry);
    default: return {};
    }
}

// Replaces Qt's default names, so QML reaches the message as "message", not "display".
QHash<int, QByteArray> LogEntryListModel::roleNames() const {
    return {{MessageRole, "message"},
            {LevelRole, "level"},
            {LevelNameRole, "levelName"},
            {TimeRole, "time"},
            {DetailsRole, "details"}};
}
