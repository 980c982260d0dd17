// A test that gives up on a task does not leave it running: the task would run on later into the
// test's objects, gone by then, and crash whichever test runs next in the same program.

#include "support/await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <memory>

using namespace std::chrono_literals;
using test_support::AwaitTimeout;

namespace {

// Ends only after an await has given up on it, writing to what its test owns.
QCoro::Task<> endAfterTheLimitPassed(std::shared_ptr<bool> written) {
    const int before = test_support::detail::limitsPassed;
    while (test_support::detail::limitsPassed == before) {
        co_await QCoro::sleepFor(5ms);
    }
    *written = true;
}

QCoro::Task<> never() {
    co_await QCoro::sleepFor(std::chrono::hours(1));
}

TEST(Await, ATaskThatOutlivesItsLimitHasEndedWhenTheTestHearsOfIt) {
    auto written = std::make_shared<bool>(false);
    EXPECT_THROW(test_support::await(endAfterTheLimitPassed(written), 50ms), AwaitTimeout);
    EXPECT_TRUE(*written) << "the task was still running after the await gave up";
}

TEST(Await, ATaskThatNeverEndsStopsTheProcessWithTheReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test_support::await(never(), 50ms), ::testing::ExitedWithCode(EXIT_FAILURE),
                "The awaited task never ended");
}

}  // namespace
