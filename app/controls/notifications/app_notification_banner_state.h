#pragma once

#include "controls/notifications/app_notification.h"

#include <QEasingCurve>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <QVariantAnimation>

#include <chrono>
#include <functional>

// The life of one shown banner, apart from its look: the entrance and exit (one animation value
// the banner binds its slide, scale and opacity to), the timer that closes it by itself, and the
// order in which closing, removal and the tap action happen.
//
// created -> started (entrance and timer running) -> shown -> dismissed (exit running, timer
// stopped) -> the removal callback once the exit has ended. A banner replaced by a newer one is
// cancelled from any of these: nothing of it runs any more.
class AppNotificationBannerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Banners are made by AppNotificationCenter.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(bool messageAsIs READ messageAsIs CONSTANT)
    Q_PROPERTY(QString actionLabel READ actionLabel CONSTANT)
    Q_PROPERTY(AppNotificationKindEnum::AppNotificationKind kind READ kind CONSTANT)
    Q_PROPERTY(bool tappable READ tappable CONSTANT)
    // The banner binds it to the theme's flag: zero durations while set.
    Q_PROPERTY(bool animationsOff READ animationsOff WRITE setAnimationsOff NOTIFY animationsOffChanged)
    // 0 hidden, 1 shown; overshoots 1 a little during the entrance. Drives the slide and scale.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // The animation value itself, 0 to 1 in a straight line over the run: the opacity follows it.
    Q_PROPERTY(double value READ value NOTIFY progressChanged)
    Q_PROPERTY(bool dismissed READ dismissed NOTIFY dismissedChanged)
public:
    static constexpr std::chrono::milliseconds entranceDuration{430};
    static constexpr std::chrono::milliseconds exitDuration{260};

    AppNotificationBannerState(AppNotification notification, std::chrono::milliseconds displayDuration,
                               QObject* parent = nullptr);

    QString title() const { return _notification.title; }
    QString message() const { return _notification.message; }
    bool messageAsIs() const { return _notification.messageAsIs; }
    QString actionLabel() const { return _notification.actionLabel; }
    AppNotificationKind kind() const { return _notification.kind; }
    bool tappable() const { return bool(_notification.onTap); }
    bool animationsOff() const { return _animationsOff; }
    void setAnimationsOff(bool off);
    double progress() const;
    double value() const { return _value; }
    bool started() const { return _started; }
    bool dismissed() const { return _dismissed; }
    std::chrono::milliseconds displayDuration() const { return _displayDuration; }
    bool closeTimerRunning() const { return _closeTimer.isActive(); }
    // What the running timer was set to: the banner's own full time from the moment it started.
    std::chrono::milliseconds closeTimerInterval() const { return _closeTimer.intervalAsDuration(); }

    // Run once the exit has ended, before a pending tap action.
    void setRemoval(std::function<void()> removal) { _removal = std::move(removal); }

    bool persistent() const { return _notification.persistent; }

    // The banner is in place: runs the entrance and starts the timer (none for a persistent
    // banner). Only the first call counts.
    void start();
    // Close button, timer or tap: plays the exit and then calls the removal. Only the first call counts.
    Q_INVOKABLE void dismiss();
    // A tap on the banner: closes it and runs the action once it has gone; when it is already
    // closing, runs the action at once. The action runs at most once.
    Q_INVOKABLE void activate();
    // A newer banner took this one's place: no exit, no removal, no action.
    void cancel();

signals:
    void animationsOffChanged();
    void progressChanged();
    void dismissedChanged();

private:
    void runTo(double target);
    void setLinearValue(double value);
    void arrived();
    void runTap();

    AppNotification _notification;
    std::chrono::milliseconds _displayDuration;
    std::function<void()> _removal;
    QTimer _closeTimer;
    // The linear animation value; `progress` is it through the curve of the current run.
    QVariantAnimation _animation;
    QEasingCurve _curve{QEasingCurve::OutBack};
    double _value = 0;
    bool _animationsOff = false;
    bool _started = false;
    bool _dismissed = false;
    bool _cancelled = false;
    bool _tapPending = false;
    bool _tapped = false;
};
