/*
 * Keeps a single-shot timer running towards midnight; each wake reads the clock, arms the timer
 * again and emits the signal if the date differs.
 */
#include "shared/utils/day_change_timer.h"

#include <QTimeZone>

#include <algorithm>

namespace {

constexpr qint64 kLongestSleepMs = 3'600'000;
// Timers may fire a little early; waking just after midnight avoids a wasted wake just before.
constexpr qint64 kPastMidnightMs = 50;

}  // namespace

DayChangeTimer::DayChangeTimer(Clock now, QObject* parent) : QObject(parent), _now(std::move(now)) {
    _day = _now().date();
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &DayChangeTimer::wake);
    sleep();
}

void DayChangeTimer::wake() {
    const QDate day = _now().date();
    const bool turned = day != _day;
    _day = day;
    // The day is stored and the timer armed before the signal, so a slot already finds the new
    // date in today().
    sleep();
    if (turned) {
        emit dayChanged();
    }
}

void DayChangeTimer::sleep() {
    const QDateTime now = _now();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), now.timeZone());
    const qint64 untilMidnight = std::max<qint64>(now.msecsTo(midnight), 0) + kPastMidnightMs;
    // At 22:30 the wait of 5,400,050 ms is cut to 3,600,000; the wake at 23:30 then waits
    // 1,800,050.
    _timer.start(static_cast<int>(std::min(untilMidnight, kLongestSleepMs)));
}
