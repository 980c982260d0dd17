#pragma once

#include "state/cookie_state.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

// The saved YouTube accounts as rows (never their cookie texts): each row's id, name, the date
// its cookies were last refreshed and whether it is the active account. A new state changes
// only the rows that differ.
class AccountListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { accountIdRole = Qt::UserRole + 1, nameRole, refreshedRole, activeRole };

    explicit AccountListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setState(const CookieState& state);

    // The local date of `time` as year-month-day, month and day with two digits.
    static QString refreshedDate(const QDateTime& time);

private:
    struct Row {
        QString id;
        QString name;
        QString refreshed;
        bool active = false;
        bool operator==(const Row&) const = default;
    };
    QList<Row> _rows;
};
