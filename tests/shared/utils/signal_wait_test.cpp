#include "shared/utils/signal_wait.h"

#include "support/await.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

// A waiter loop over a signal that its sender fires several times before the waiter runs again,
// as the download list's write chain does. Each wait ends exactly once, and the events of the
// extra emissions never reach a wait that has already ended (under AddressSanitizer such an
// event is a use after free).
TEST(SignalWait, BurstsOfEmissionsResumeEachWaitOnce) {
    RunSignal sender;
    int landed = 0;
    int resumptions = 0;
    const auto waiter = [&]() -> QCoro::Task<> {
        while (landed < 9) {
            co_await firstSignal(&sender, &RunSignal::fired, milliseconds(-1));
            ++resumptions;
        }
    };
    auto task = waiter();
    for (int burst = 0; burst < 3; ++burst) {
        QTimer::singleShot(0, &sender, [&] {
            for (int i = 0; i < 3; ++i) {
                ++landed;
                emit sender.fired();
            }
        });
    }
    test_support::await(std::move(task), std::chrono::seconds(10));
    EXPECT_EQ(landed, 9);
    EXPECT_LE(resumptions, 3);
    QCoreApplication::processEvents();  // the late events of each burst, if any were left
}

TEST(SignalWait, TimeLimitAndDestroyedSenderEndTheWaitUnfired) {
    RunSignal quiet;
    EXPECT_FALSE(test_support::await(firstSignal(&quiet, &RunSignal::fired, milliseconds(20))));

    auto doomed = std::make_unique<RunSignal>();
    auto wait = firstSignal(doomed.get(), &RunSignal::fired, milliseconds(-1));
    QTimer::singleShot(0, [&] { doomed.reset(); });
    EXPECT_FALSE(test_support::await(std::move(wait), std::chrono::seconds(10)));

    RunSignal prompt;
    QTimer::singleShot(0, &prompt, [&] { emit prompt.fired(); });
    EXPECT_TRUE(test_support::await(firstSignal(&prompt, &RunSignal::fired, milliseconds(5000))));
}

}  // namespace
