#pragma once

#include <chrono>
#include <optional>

// A horizontal swipe between the scaffold's pages: a quick, clear swipe moves to the
// neighbouring destination. Times come from the caller's clock.
class PageSwipe {
public:
    using TimePoint = std::chrono::milliseconds;

    void start(TimePoint now);
    void update(double deltaX);
    void cancel();
    // The destination the swipe leads to from `currentIndex`, if any. A swipe counts when it
    // ends within 750 ms of its start and went 72 px far or ends at 650 px/s; its direction is
    // that of the distance once that is 24 px or more, else that of the velocity. Towards the
    // right means the previous destination (the next one in a right-to-left language). Beyond
    // the first or the last destination nothing happens.
    std::optional<int> end(TimePoint now, double velocityX, bool rightToLeft, int currentIndex, int destinationCount);

private:
    double _distance = 0;
    std::optional<TimePoint> _startedAt;
};
