// The link inspection on its own, over a probe the test scripts: the status texts on the way to
// the link's information and formats, failures, Cancel, and a run that outlives its inspection.

#include "home_fixture.h"

#include "features/home/link_inspection.h"
#include "support/freed_memory.h"
#include "support/qt_printing.h"

namespace home_test {
namespace {

using test_support::await;
using test_support::waitUntil;

class LinkInspectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe.info = Json{{"title", "Clip"}};
        probe.formats = {
            VideoFormat::fromJson({{"format_id", "18"}, {"height", 360}, {"vcodec", "avc1"}, {"acodec", "mp4a"}})};
        QObject::connect(inspection.get(), &LinkInspection::changed, inspection.get(), [this] {
            statuses << (inspection->dialogShown() ? inspection->status() : QStringLiteral("(closed)"));
        });
    }

    // Starts a run that the test ends later; its outcome lands in `outcome` (or `failure`).
    void start() {
        // The state goes in as arguments: a coroutine lambda's captures die with the lambda.
        [](LinkInspection* inspection, std::optional<std::optional<LinkProbeResult>>& result, bool& failed,
           bool& done) -> QCoro::Task<> {
            try {
                result.emplace(
                    co_await inspection->run(QStringLiteral("https://example.com/a"), false, YtDlpSettings()));
            } catch (const std::exception&) {
                failed = true;
            }
            done = true;
        }(inspection.get(), outcome, failed, ended);
    }

    ScriptedProbe probe;
    std::unique_ptr<LinkInspection> inspection = std::make_unique<LinkInspection>(&probe);
    QStringList statuses;
    std::optional<std::optional<LinkProbeResult>> outcome;
    bool failed = false;
    bool ended = false;
};

TEST_F(LinkInspectionTest, TheStatusFollowsTheToolsAndTheProbeUntilTheDialogCloses) {
    probe.ytDlpProgress = {42.6};
    const std::optional<LinkProbeResult> found =
        await(inspection->run(QStringLiteral("https://example.com/a"), true, YtDlpSettings()));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->info["title"], "Clip");
    EXPECT_EQ(found->formats.size(), 1);
    EXPECT_TRUE(probe.lastPreferYoutubeJs);
    EXPECT_EQ(statuses,
              (QStringList{QStringLiteral("Checking the built-in tools…"), QStringLiteral("Preparing yt-dlp • 43%"),
                           QStringLiteral("yt-dlp 2023.03.04 is ready"), QStringLiteral("Checking FFmpeg and FFprobe…"),
                           QStringLiteral("Reading title, cover, and stream information…"),
                           QStringLiteral("Organizing available qualities…"), QStringLiteral("(closed)")}));
}

TEST_F(LinkInspectionTest, AFailureClosesTheDialogAndIsHandedOn) {
    const struct {
        const char* name;
        bool ytDlpReady;
        std::optional<QString> infoFailure;
        bool withEngine;
    } cases[] = {
        {"yt-dlp not ready", false, std::nullopt, true},
        {"the probe fails", true, QStringLiteral("HTTP Error 404"), true},
        {"no engine", true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        probe.ytDlpReady = c.ytDlpReady;
        probe.infoFailure = c.infoFailure;
        inspection->setProbe(c.withEngine ? &probe : nullptr);
        EXPECT_ANY_THROW(await(inspection->run(QStringLiteral("https://example.com/a"), false, YtDlpSettings())))
            << c.name;
        EXPECT_FALSE(inspection->dialogShown()) << c.name;
    }
}

// Cancel ends the probe under way and closes the dialog at once; whatever the probe gives
// afterwards, read or failed, the run gives nothing and throws nothing.
TEST_F(LinkInspectionTest, ACancelledRunGivesNothingWhateverTheProbeGivesAfterwards) {
    for (const bool probeFails : {false, true}) {
        probe.holdInfo = true;
        probe.infoFailure = probeFails ? std::optional(QStringLiteral("HTTP Error 404")) : std::nullopt;
        probe.infoCalls = 0;
        probe.cancelCalls = 0;
        outcome.reset();
        ended = false;
        start();
        ASSERT_TRUE(waitUntil([this] { return probe.infoCalls == 1; }));
        EXPECT_TRUE(inspection->dialogShown());
        inspection->cancel();
        EXPECT_FALSE(inspection->dialogShown());
        EXPECT_EQ(probe.cancelCalls, 1) << "the probe under way was left running";
        inspection->cancel();
        EXPECT_EQ(probe.cancelCalls, 1);

        emit probe.released.fired();
        ASSERT_TRUE(waitUntil([this] { return ended; }));
        EXPECT_FALSE(failed) << probeFails;
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(outcome->has_value()) << probeFails;
        EXPECT_EQ(probe.formatCalls, 0);
    }
}

// The screen goes while the link is read: the run goes on without it and gives what was read.
TEST_F(LinkInspectionTest, ARunOutlivesItsInspection) {
    probe.holdInfo = true;
    start();
    ASSERT_TRUE(waitUntil([this] { return probe.infoCalls == 1; }));
    test_support::destroyAndPoison(inspection);
    emit probe.released.fired();
    ASSERT_TRUE(waitUntil([this] { return ended; }));
    ASSERT_TRUE(outcome.has_value() && outcome->has_value());
    EXPECT_EQ((*outcome)->formats.size(), 1);
}

}  // namespace
}  // namespace home_test
