// The coalesced writer's flush with a write the test holds open: it stores a waiting change at
// once instead of after the quiet period, and when a write is already under way it waits for
// the one that follows it too, so the last change is on disk when the flush completes.

#include "state/coalesced_writer.h"
#include "shared/utils/signal_wait.h"
#include "support/await.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

// A store whose writes take a moment, record the state they carry, and finish only when the test
// lets them.
class HeldStore {
public:
    int state = 0;
    QList<int> written;
    bool holding = false;
    int writing = 0;  // writes under way

    QCoro::Task<bool> write() {
        const int carried = state;
        ++writing;
        while (holding) {
            co_await firstSignal(&_release, &RunSignal::fired, std::chrono::milliseconds(-1));
        }
        co_await QCoro::sleepFor(5ms);
        --writing;
        written << carried;
        co_return true;
    }

    void release() {
        holding = false;
        emit _release.fired();
    }

private:
    RunSignal _release;
};

TEST(CoalescedWriter, FlushWithNothingWaitingWritesNothing) {
    HeldStore store;
    CoalescedWriter writer([&] { return store.write(); }, 1h);
    EXPECT_FALSE(writer.isPending());
    EXPECT_TRUE(await(writer.flush(), 1s));
    EXPECT_TRUE(store.written.isEmpty());
}

TEST(CoalescedWriter, FlushWritesAtOnceAndWaitsForTheWriteAfterTheOneUnderWay) {
    HeldStore store;
    CoalescedWriter writer([&] { return store.write(); }, 1h);
    store.state = 1;
    auto first = writer.request();
    store.holding = true;
    auto firstFlush = writer.flush();  // the quiet hour is not waited for
    ASSERT_TRUE(waitUntil([&] { return store.writing == 1; }, 5s));

    // A change while that write is held: the next flush must carry it to the store as well.
    store.state = 2;
    auto second = writer.request();
    EXPECT_TRUE(writer.isPending());
    auto secondFlush = writer.flush();
    store.release();
    EXPECT_TRUE(await(std::move(secondFlush), 5s));
    EXPECT_EQ(store.written, (QList<int>{1, 2}));
    EXPECT_FALSE(writer.isPending());
    EXPECT_TRUE(await(std::move(firstFlush), 1s));
    EXPECT_TRUE(await(std::move(first), 1s));
    EXPECT_TRUE(await(std::move(second), 1s));
}

}  // namespace
