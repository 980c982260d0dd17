#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

class QQuickWindow;

// Gives the keyboard back to the control that had it when `popup` (a menu, dialog or sheet)
// opened, once the popup has closed: Qt 6.4 leaves it on the window's root item, so that nothing
// shows focus and the next Tab starts over at the navigation. Nothing is given back when the
// keyboard went elsewhere on purpose meanwhile, or when that control is gone, hidden or
// disabled. A popup opened from inside another one gives it back to that control while it stays
// in view (a button of a dialog that stays open), else to whoever opened the outer popup (a
// dialog opened by a menu's item, when the menu has closed).
class PopupFocusReturn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The QQuickPopup followed, through its aboutToShow and closed signals.
    Q_PROPERTY(QObject* popup READ popup WRITE setPopup NOTIFY popupChanged)

public:
    explicit PopupFocusReturn(QObject* parent = nullptr);
    ~PopupFocusReturn() override;

    QObject* popup() const { return _popup; }
    void setPopup(QObject* popup);

signals:
    void popupChanged();

private slots:
    void remember();
    void giveBack();

private:
    QQuickWindow* window() const;
    // The helper of the open popup whose content holds `item`, if any.
    static PopupFocusReturn* around(QQuickItem* item);

    QPointer<QObject> _popup;
    struct Opener {
        QPointer<QQuickItem> item;
        Qt::FocusReason reason = Qt::OtherFocusReason;
        // Whether the keyboard can be given to it now.
        bool usable(QQuickWindow* window) const;
    };
    Opener _opener;
    // Who opened the popup the opener lies in, when it lies in one.
    Opener _outerOpener;
};
