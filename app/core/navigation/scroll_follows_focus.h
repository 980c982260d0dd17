#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

// What `ScrollFollowsFocus` attaches to a scroll view (a Flickable, a ListView): while `enabled`,
// whatever inside the view takes the keyboard is scrolled into the part of the view the user
// sees, along each way the view scrolls. The view moves as little as that takes, with a little
// room around the item; an item taller (or wider) than the view shows its start (its top, its
// leading edge). A scroll view nested inside (a text field's own) shows its part of the item,
// and it is that part the view brings in. Focus that a pointer press gives stays where the
// user pressed: the view never moves under a pointer that is down.
class ScrollFollowsFocusAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // The height at the view's bottom that something floating over it covers (the floating
    // navigation bar): an item there is not in sight.
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY bottomInsetChanged)
public:
    explicit ScrollFollowsFocusAttached(QObject* parent);

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    double bottomInset() const { return _bottomInset; }
    void setBottomInset(double inset);

signals:
    void enabledChanged();
    void bottomInsetChanged();

private:
    QQuickItem* view() const { return qobject_cast<QQuickItem*>(parent()); }
    // Follows the keyboard focus of the window the view lies in while enabled.
    void watchWindow();
    void focusMoved();
    void reveal(QQuickItem* focused);

    bool _enabled = false;
    double _bottomInset = 0;
    QPointer<QQuickWindow> _window;
    QMetaObject::Connection _focusMoves;
    QMetaObject::Connection _nextFrame;
};

// Makes a scroll view follow the keyboard focus: a screen sets `ScrollFollowsFocus.enabled: true`
// on its Flickable or ListView (see ScrollFollowsFocusAttached).
class ScrollFollowsFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScrollFollowsFocus is only used as an attached property")
    QML_ATTACHED(ScrollFollowsFocusAttached)
public:
    static ScrollFollowsFocusAttached* qmlAttachedProperties(QObject* object);
};
