// A tool's preparation shared by callers that overlap: an inspection started again right after a
// cancelled one waits for the install under way instead of starting a second one beside it.

#include "services/downloader/shared_tool_preparation.h"

#include "shared/utils/run_signal.h"
#include "support/await.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace {

using test_support::await;
using test_support::waitUntil;

// Plays an install that stays open until the test fires finish. The counters tell how often it was
// started and how many runs overlapped at the worst moment.
struct Install {
    int starts = 0;
    int running = 0;
    int mostAtOnce = 0;
    RunSignal finish;
    // The closure keeps this, so the Install must outlive the runs started from it.
    SharedToolPreparation::Start start() {
        return [this](SharedToolPreparation::Progress progress,
                      SharedToolPreparation::Status status) -> QCoro::Task<bool> {
            ++starts;
            // The run counts itself before the maximum is taken, so two overlapping runs would
            // leave 2 here.
            mostAtOnce = std::max(mostAtOnce, ++running);
            status(QStringLiteral("Downloading yt-dlp"));
            // The status goes out before this wait and the progress after it, so a caller that
            // joins in between hears 100 but not the status text.
            co_await firstSignal(&finish, &RunSignal::fired, std::chrono::milliseconds(-1));
            progress(100);
            --running;
            co_return true;
        };
    }
};

// Callers drop the returned task: QCoro starts it at once and it runs on by itself. The references
// must therefore stay valid until done is set, which happens after the answer is stored.
QCoro::Task<> joinInto(SharedToolPreparation& preparation, Install& install, QStringList& heard, bool& answer,
                       bool& done) {
    answer = co_await preparation.join([&heard](double percent) { heard << QString::number(percent); },
                                       [&heard](const QString& text) { heard << text; }, install.start());
    done = true;
}

TEST(SharedToolPreparation, OverlappingCallersShareOneInstallAndHearItsProgress) {
    SharedToolPreparation preparation;
    Install install;
    QStringList first;
    QStringList second;
    bool firstAnswer = false;
    bool secondAnswer = false;
    bool firstDone = false;
    bool secondDone = false;
    joinInto(preparation, install, first, firstAnswer, firstDone);
    joinInto(preparation, install, second, secondAnswer, secondDone);
    EXPECT_TRUE(preparation.pending());

    // Both callers have joined by now. A Qt signal is not remembered, so firing it before the
    // install waits would leave the install hanging.
    emit install.finish.fired();
    ASSERT_TRUE(waitUntil([&] { return firstDone && secondDone; }));
    EXPECT_EQ(install.starts, 1);
    EXPECT_EQ(install.mostAtOnce, 1);
    EXPECT_TRUE(firstAnswer);
    EXPECT_TRUE(secondAnswer);
    EXPECT_EQ(first, QStringList({QStringLiteral("Downloading yt-dlp"), QStringLiteral("100")}));
    EXPECT_EQ(second, QStringList{QStringLiteral("100")}) << "a caller hears the run from when it joined";

    // A caller after the end starts a new preparation.
    QStringList third;
    bool thirdDone = false;
    bool thirdAnswer = false;
    joinInto(preparation, install, third, thirdAnswer, thirdDone);
    // The first run has used up its own signal, so the new one needs another; starts rising to 2
    // proves that the finished result was not reused.
    emit install.finish.fired();
    ASSERT_TRUE(waitUntil([&] { return thirdDone; }));
    EXPECT_EQ(install.starts, 2);
}

// The short sleep makes the exception arrive after the coroutine has been suspended, not during
// the call to join. Afterwards pending must be false, or a later caller would wait on a run that
// has already ended.
TEST(SharedToolPreparation, AFailureReachesEveryCaller) {
    SharedToolPreparation preparation;
    const auto failing = [](SharedToolPreparation::Progress, SharedToolPreparation::Status) -> QCoro::Task<bool> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw std::runtime_error("unpacking failed");
    };
    EXPECT_THROW(await(preparation.join({}, {}, failing)), std::runtime_error);
    EXPECT_FALSE(preparation.pending());
}

}  // namespace
