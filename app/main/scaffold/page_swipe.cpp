/*
 * Adds up the horizontal movement between start and end, then decides from distance, time and
 * final velocity whether the drag selects a neighbour.
 */
#include "main/scaffold/page_swipe.h"

#include <cmath>

namespace {

using namespace std::chrono_literals;

constexpr auto longestSwipe = 750ms;
constexpr double minimumDistance = 72;
constexpr double minimumVelocity = 650;
// From this distance on, the distance tells the direction rather than the velocity.
constexpr double decisiveDistance = 24;

}  // namespace

void PageSwipe::start(TimePoint now) {
    _distance = 0;
    _startedAt = now;
}

void PageSwipe::update(double deltaX) {
    _distance += deltaX;
}

void PageSwipe::cancel() {
    _distance = 0;
    _startedAt.reset();
}

std::optional<int> PageSwipe::end(TimePoint now, double velocityX, bool rightToLeft, int currentIndex,
                                  int destinationCount) {
    // Copied first because cancel clears both, which makes every outcome below leave the swipe
    // ready for a new start.
    const double distance = _distance;
    const std::optional<TimePoint> startedAt = _startedAt;
    cancel();
    if (!startedAt || now - *startedAt > longestSwipe) {
        return std::nullopt;
    }
    if (std::abs(distance) < minimumDistance && std::abs(velocityX) < minimumVelocity) {
        return std::nullopt;
    }
    // A drag of 30 px right released at -700 px/s still goes to the previous destination; with
    // only 10 px the velocity decides, and it goes to the next.
    double decisive = std::abs(distance) >= decisiveDistance ? distance : velocityX;
    if (rightToLeft) {
        decisive = -decisive;
    }
    const int target = decisive > 0 ? currentIndex - 1 : currentIndex + 1;
    if (target < 0 || target >= destinationCount) {
        return std::nullopt;
    }
    return target;
}
