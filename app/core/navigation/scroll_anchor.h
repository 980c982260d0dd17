#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

// What `ScrollAnchor.key` attaches to an item: the item can then be found by that key from
// anywhere in the run (to scroll it into view), for as long as it exists.
class ScrollAnchorAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
public:
    explicit ScrollAnchorAttached(QObject* parent);
    ~ScrollAnchorAttached() override;

    QString key() const { return _key; }
    void setKey(const QString& key);
    QQuickItem* item() const { return qobject_cast<QQuickItem*>(parent()); }

signals:
    void keyChanged();

private:
    QString _key;
};

// Marks a place that other parts of the interface jump to: a screen sets
// `ScrollAnchor.key: "..."` on one of its items, and `find` gives that item while it exists.
// A key names one place; when two living items carry it (a page and its successor during a
// transition), the one that took it last is found.
class ScrollAnchor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScrollAnchor is only used as an attached property")
    QML_ATTACHED(ScrollAnchorAttached)
public:
    static ScrollAnchorAttached* qmlAttachedProperties(QObject* object);
    static QQuickItem* find(const QString& key);
};
