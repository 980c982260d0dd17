#include "shared/utils/next_pass_call.h"

#include <QCoreApplication>

#include <memory>

#include <gtest/gtest.h>

namespace {

void drainPass() {
    QCoreApplication::processEvents();
}

// Calls asked for in one pass run once on the next; a call asked for while the work runs comes
// on the pass after; nothing runs once the context is gone.
TEST(NextPassCall, RunsOncePerPassWhileTheContextLives) {
    auto context = std::make_unique<QObject>();
    bool pending = false;
    int runs = 0;
    const auto ask = [&] { callOnNextPass(context.get(), pending, [&] { ++runs; }); };

    ask();
    ask();
    ask();
    EXPECT_EQ(runs, 0) << "the work waits for the next pass";
    drainPass();
    EXPECT_EQ(runs, 1);
    drainPass();
    EXPECT_EQ(runs, 1) << "one pass's calls run once";

    callOnNextPass(context.get(), pending, [&] {
        ++runs;
        ask();
    });
    drainPass();
    EXPECT_EQ(runs, 2);
    drainPass();
    EXPECT_EQ(runs, 3) << "a call asked for during the work must run on the pass after";

    ask();
    context.reset();
    drainPass();
    EXPECT_EQ(runs, 3) << "nothing runs for a context that is gone";
}

}  // namespace
