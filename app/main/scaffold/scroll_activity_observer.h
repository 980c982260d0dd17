#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <optional>

// The item that holds the scaffold's pages and reports how the user scrolls them, without taking
// a single event from them: every pointer move (while pressed) and every wheel or touchpad
// scroll on its children is seen on its way to them and passed on untouched.
//
// Pointer moves are seen by filtering the children's events. Qt Quick does not pass wheel events
// through that filter, so the observer watches its window's wheel events and takes note of those
// that land on it: where the topmost item that takes pointer input is this item or one inside it
// (not the floating bar, a popup or a pushed page lying over it).
//
// A page's scroll views only ever scroll for the user through these events (a drag or a wheel
// turn), so they tell the scaffold when to collapse its floating bar before the page moves.
class ScrollActivityObserver : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ScrollActivityObserver(QQuickItem* parent = nullptr);

signals:
    // A pressed pointer (mouse button or finger) moved vertically by `dy` logical pixels,
    // negative upwards.
    void pointerMoved(double dy);
    // A wheel or touchpad scrolled by `dy` logical pixels, positive towards the end of the
    // content (down).
    void wheelScrolled(double dy);

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    enum class Hit { nothing, observer, other };
    // What the pointer meets first at that point of the scene under `item`.
    Hit hitAt(const QQuickItem* item, QPointF scenePosition) const;
    double pointerY(QEvent* event) const;
    void observePointer(QEvent* event);
    void observeWheel(const QWheelEvent* event);

    std::optional<double> _lastPointerY;
    QPointer<QQuickWindow> _watchedWindow;
};
