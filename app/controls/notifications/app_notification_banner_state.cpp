#include "controls/notifications/app_notification_banner_state.h"

#include <cmath>

AppNotificationBannerState::AppNotificationBannerState(AppNotification notification,
                                                       std::chrono::milliseconds displayDuration, QObject* parent)
    : QObject(parent), _notification(std::move(notification)), _displayDuration(displayDuration) {
    _closeTimer.setSingleShot(true);
    connect(&_closeTimer, &QTimer::timeout, this, &AppNotificationBannerState::dismiss);
    _animation.setEasingCurve(QEasingCurve::Linear);
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setLinearValue(value.toDouble()); });
    connect(&_animation, &QAbstractAnimation::finished, this, &AppNotificationBannerState::arrived);
}

double AppNotificationBannerState::progress() const {
    // The curve is only evaluated inside the run; its ends are exact.
    if (_value <= 0 || _value >= 1) {
        return _value;
    }
    return _curve.valueForProgress(_value);
}

void AppNotificationBannerState::setAnimationsOff(bool off) {
    if (off == _animationsOff) {
        return;
    }
    _animationsOff = off;
    emit animationsOffChanged();
    // An entrance that is still running jumps to its end; a running exit plays on.
    if (off && !_dismissed && _animation.state() == QAbstractAnimation::Running) {
        _animation.stop();
        setLinearValue(1);
    }
}

void AppNotificationBannerState::start() {
    if (_started || _cancelled) {
        return;
    }
    _started = true;
    if (!_notification.persistent) {
        _closeTimer.start(_displayDuration);
    }
    runTo(1);
}

void AppNotificationBannerState::dismiss() {
    if (_dismissed || _cancelled) {
        return;
    }
    _dismissed = true;
    _closeTimer.stop();
    emit dismissedChanged();
    runTo(0);
}

void AppNotificationBannerState::activate() {
    if (!tappable() || _cancelled || _tapped || _tapPending) {
        return;
    }
    if (_dismissed) {
        runTap();
        return;
    }
    _tapPending = true;
    dismiss();
}

void AppNotificationBannerState::cancel() {
    _cancelled = true;
    _closeTimer.stop();
    _animation.stop();
    _removal = {};
    _tapPending = false;
}

void AppNotificationBannerState::runTo(double target) {
    // A run that starts from rest picks its curve: ease-out-back in, ease-in cubic out. A run
    // that turns another one around keeps that run's curve, so the banner does not jump.
    const bool turning = _animation.state() == QAbstractAnimation::Running;
    _animation.stop();
    if (!turning) {
        _curve = QEasingCurve(target > _value ? QEasingCurve::OutBack : QEasingCurve::InCubic);
    }
    // The run takes the share of the full duration that is left of the way.
    const std::chrono::milliseconds full = target > _value ? entranceDuration : exitDuration;
    const int duration = _animationsOff ? 0 : int(std::lround(double(full.count()) * std::abs(target - _value)));
    if (duration == 0) {
        setLinearValue(target);
        arrived();
        return;
    }
    _animation.setStartValue(_value);
    _animation.setEndValue(target);
    _animation.setDuration(duration);
    _animation.start();
}

void AppNotificationBannerState::setLinearValue(double value) {
    if (value == _value) {
        return;
    }
    _value = value;
    emit progressChanged();
}

void AppNotificationBannerState::arrived() {
    if (!_dismissed || _value > 0 || _cancelled) {
        return;
    }
    if (const std::function<void()> removal = std::exchange(_removal, {})) {
        removal();
    }
    if (std::exchange(_tapPending, false)) {
        runTap();
    }
}

void AppNotificationBannerState::runTap() {
    _tapped = true;
    // A copy: the action may show a new banner, which cancels this one.
    const std::function<void()> action = _notification.onTap;
    action();
}
