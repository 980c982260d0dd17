#pragma once

#include "shared/log/app_log_entry.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The records of the log as rows, newest first, each with its time formatted for display and
// its searchable text lower-cased once, so that filtering a long log stays quick.
class LogEntryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        MessageRole = Qt::UserRole + 1,
        // The level's position, or -1 for a session marker.
        LevelRole,
        LevelNameRole,
        TimeRole,
        // The error and the stack trace, the non-empty ones joined by a blank line.
        DetailsRole,
    };
    Q_ENUM(Role)

    explicit LogEntryListModel(QObject* parent = nullptr);

    // Replaces the rows with `entries`, given oldest first as the log holds them.
    void setEntries(const QList<AppLogEntry>& entriesOldestFirst);
    const AppLogEntry& entry(int row) const { return _entries.at(row); }
    // The message, error, stack trace and level name of `row`, lower-cased.
    const QString& searchText(int row) const { return _searchTexts.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The record's time in local time, as "yyyy-MM-dd HH:mm:ss.zzz".
    static QString formattedTime(const AppLogEntry& entry);
    static QString details(const AppLogEntry& entry);

private:
    QList<AppLogEntry> _entries;
    QStringList _searchTexts;
};
