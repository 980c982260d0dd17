#pragma once

#include <QObject>
#include <QVariantAnimation>

#include <chrono>

// The collapse of the floating navigation bar as a value from 0 (expanded) to 1 (collapsed):
// it runs to 1 in 320 ms and back to 0 in 360 ms (for the whole way; less from part way), and
// jumps while animations are off.
class NavigationCollapseController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds collapseDuration{320};
    static constexpr std::chrono::milliseconds expandDuration{360};

    explicit NavigationCollapseController(QObject* parent = nullptr);

    double value() const { return _value; }
    bool isRunning() const { return _animation.state() == QAbstractAnimation::Running; }

    // Runs towards collapsed or expanded from where the value stands.
    void setCollapsed(bool collapsed);
    // Animations that go off while the value runs end it at once, on the nearer end.
    void setAnimationsOff(bool off);

signals:
    void valueChanged();

private:
    void setValue(double value);

    QVariantAnimation _animation;
    double _value = 0;
    bool _animationsOff = false;
};
