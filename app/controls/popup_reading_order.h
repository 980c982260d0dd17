#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// Keeps a dialog's header, content and footer in the order they are read among the items of its
// popup, so that Tab meets them in that order: the keyboard goes round the items in the order they
// stand among their siblings, and the templates add each part when it is assigned, the footer
// often before the content.
class PopupReadingOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The QQuickPopup followed: its parts are put in order each time it is about to show.
    Q_PROPERTY(QObject* popup READ popup WRITE setPopup NOTIFY popupChanged)

public:
    explicit PopupReadingOrder(QObject* parent = nullptr);

    QObject* popup() const { return _popup; }
    void setPopup(QObject* popup);

signals:
    void popupChanged();

private slots:
    void putInOrder();

private:
    QPointer<QObject> _popup;
};
