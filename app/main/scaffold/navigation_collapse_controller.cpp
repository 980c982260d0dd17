/*
 * Moves one value between 0 and 1 with an animation whose steps all pass through setValue, so
 * listeners hear only of real changes.
 */
#include "main/scaffold/navigation_collapse_controller.h"

#include <cmath>

NavigationCollapseController::NavigationCollapseController(QObject* parent) : QObject(parent) {
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setValue(value.toDouble()); });
}

void NavigationCollapseController::setCollapsed(bool collapsed) {
    const double target = collapsed ? 1 : 0;
    // Scrolling repeats the same request many times; restarting the run for each would keep
    // stretching it.
    if (isRunning() && _animation.endValue().toDouble() == target) {
        return;
    }
    _animation.stop();
    const auto fullWay = collapsed ? collapseDuration : expandDuration;
    // The time shrinks with the way left: collapsing from 0.25 takes 320 * 0.75 = 240 ms,
    // expanding from there 90 ms. At the target it is 0, and no animation starts.
    const int duration = _animationsOff ? 0 : int(std::lround(double(fullWay.count()) * std::abs(target - _value)));
    if (duration <= 0) {
        setValue(target);
        return;
    }
    _animation.setStartValue(_value);
    _animation.setEndValue(target);
    _animation.setDuration(duration);
    _animation.start();
}

void NavigationCollapseController::setAnimationsOff(bool off) {
    if (off == _animationsOff) {
        return;
    }
    _animationsOff = off;
    if (off && isRunning()) {
        _animation.stop();
        setValue(_value >= 0.5 ? 1 : 0);
    }
}

void NavigationCollapseController::setValue(double value) {
    if (value == _value) {
        return;
    }
    _value = value;
    emit valueChanged();
}
