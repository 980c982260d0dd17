#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// Tells when the local calendar day turns, for texts that name days ("Today", "Yesterday").
//
// It sleeps until the next local midnight of `now`, but never longer than an hour at a time:
// a clock that is set by hand, a daylight-saving change or a machine that slept through midnight
// is noticed within the hour instead of never. Each wake compares the day with the last one seen,
// so an early wake does not count as a new day.
class DayChangeTimer : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit DayChangeTimer(Clock now = &QDateTime::currentDateTime, QObject* parent = nullptr);

    QDate today() const { return _day; }

signals:
    // The day is now `today()`.
    void dayChanged();

private:
    void wake();
    void sleep();

    Clock _now;
    QDate _day;
    QTimer _timer;
};
