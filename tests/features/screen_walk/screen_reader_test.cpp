// The whole interface driven by a screen reader through the real accessibility interface (AT-SPI
// on a private session bus with the bus launcher, the interface on Xvfb): every step is the
// screen reader's press, toggle, focus or typing, and what follows is what the program does for a
// click. The first run's Continue, the navigation, a chip and a switch; then the main road: a
// typed link, "Inspect formats", tabs and format rows chosen by their titles, the merge switch,
// "Add", and the download cancelled and retried from its card.

#include "home_fixture.h"
#include "screen_walk_fixture.h"

#include "services/storage/preference_keys.h"
#include "services/storage/storage_service.h"
#include "shared/utils/run_signal.h"
#include "shared/utils/signal_wait.h"
#include "state/app_locale_notifier.h"
#include "support/screen_reader.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_support::ScreenReader;
using test_support::waitUntil;

// A download engine whose runs go on until the test lets them finish or the user cancels them.
class HeldRunner : public DownloadRunner {
public:
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings) override {
        ++runs;
        DownloadItem::Changes downloading;
        downloading.status = DownloadStatus::downloading;
        downloading.progress = 10;
        onUpdate(item.copyWith(downloading));
        _finishing = false;
        co_await firstSignal(&_wake, &RunSignal::fired, std::chrono::milliseconds(-1));
        if (_finishing) {
            DownloadItem::Changes done;
            done.status = DownloadStatus::completed;
            done.progress = 100;
            onUpdate(item.copyWith(done));
        }
    }
    QCoro::Task<> cancelDownload(qint64) override {
        emit _wake.fired();
        co_return;
    }
    // Lets the run under way end as completed.
    void finish() {
        _finishing = true;
        emit _wake.fired();
    }

    int runs = 0;

private:
    RunSignal _wake;
    bool _finishing = false;
};

class ScreenReaderRoad : public ScreenWalkFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "runs on Xvfb with a screen reader (the test ScreenReader.UnderXvfb of this folder)";
        }
        ScreenWalkFixture::SetUp();
        useLook(AppThemeMode::light, AppLocaleOption::english);
    }
    void TearDown() override {
        _reader.reset();
        ScreenWalkFixture::TearDown();
    }

    DownloadRunner& engine() override { return _runner; }
    MediaProbing* probe() override { return &_probe; }

    // The program's whole interface, from its first phase; the screen reader finds it on the
    // accessibility bus.
    void showInterface() {
        ASSERT_NE(showScene(u"KovraDownloaderApp { anchors.fill: parent }"_s, {1280, 800},
                            {.mirrored = true, .scaffoldBackground = true}),
                  nullptr);
        _reader = std::make_unique<ScreenReader>(QGuiApplication::applicationDisplayName());
        ASSERT_TRUE(_reader->isReady()) << qPrintable(_reader->error());
    }
    // The screen reader's press on the element at `path`; a failure says why.
    bool press(const QStringList& path) {
        if (_reader->press(path)) {
            return true;
        }
        ADD_FAILURE() << "pressing " << qPrintable(path.join(u" / "_s)) << ": " << qPrintable(_reader->error());
        return false;
    }
    bool shows(const QString& objectName) const {
        return find([&](QQuickItem* candidate) { return candidate->objectName() == objectName; }, Shown::onScreen) !=
               nullptr;
    }
    bool at(const QString& location) {
        return waitUntil([&] { return root().router()->location() == location; });
    }
    // Whether the screen reader hears the element at `path` as checked.
    bool heardChecked(const QStringList& path) {
        const std::optional<QJsonObject> element = _reader->describe(path);
        return element && element->value(u"states"_s).toArray().contains(u"checked"_s);
    }
    QString textOf(const QString& objectName) const {
        return item(objectName) ? item(objectName)->property("text").toString() : QString();
    }

    home_test::ScriptedProbe _probe;
    HeldRunner _runner;
    std::unique_ptr<ScreenReader> _reader;
};

TEST_F(ScreenReaderRoad, TheFirstRunTheNavigationAChipAndASwitchAnswerThePress) {
    showInterface();
    ASSERT_TRUE(press({u"Continue"_s}));
    ASSERT_TRUE(waitUntil([&] { return shows(u"homePage"_s); }));
    EXPECT_TRUE(AppLocaleNotifier::isSetupComplete(*root().services().preferences));

    ASSERT_TRUE(press({u"Fast"_s}));
    EXPECT_TRUE(waitUntil([&] { return root().ytDlpSettings()->settings().preset() == u"speed"_s; }));
    EXPECT_TRUE(heardChecked({u"Fast"_s}));

    ASSERT_TRUE(press({u"Downloads"_s}));
    ASSERT_TRUE(at(u"/downloads"_s));
    ASSERT_TRUE(press({u"Settings"_s}));
    ASSERT_TRUE(at(u"/settings"_s));

    // A switch turns the way a click turns it, stored, and heard in its new state; a screen
    // reader's toggle does the same as its press. (The switch lies in the row of its name.)
    const bool before = root().appUpdate()->automaticChecks();
    const QStringList automaticChecks{u"Automatic update checks"_s, u"Automatic update checks"_s};
    for (const QString& action : {u"Press"_s, u"Toggle"_s}) {
        const bool wanted = !root().appUpdate()->automaticChecks();
        ASSERT_TRUE(_reader->act(automaticChecks, action)) << qPrintable(_reader->error());
        ASSERT_TRUE(waitUntil([&] { return root().appUpdate()->automaticChecks() == wanted; })) << qPrintable(action);
        EXPECT_EQ(StorageService::instance().getBool(preferenceKey(PreferenceKeys::appUpdateAutomaticChecks), !wanted),
                  wanted);
        EXPECT_TRUE(waitUntil([&] { return heardChecked(automaticChecks) == wanted; })) << qPrintable(action);
    }
    EXPECT_EQ(root().appUpdate()->automaticChecks(), before);
}

TEST_F(ScreenReaderRoad, TheMainRoadFromATypedLinkToADownloadCancelledAndRetried) {
    test_support::await(StorageService::instance().setBool(preferenceKey(PreferenceKeys::languageSetupComplete), true));
    _probe.info = nlohmann::ordered_json{{"title", "Sample clip"}};
    for (const nlohmann::ordered_json& map :
         {nlohmann::ordered_json{
              {"format_id", "137"}, {"height", 1080}, {"vcodec", "avc1.640028"}, {"acodec", "none"}, {"ext", "mp4"}},
          nlohmann::ordered_json{
              {"format_id", "140"}, {"abr", 129.5}, {"vcodec", "none"}, {"acodec", "mp4a.40.2"}, {"ext", "m4a"}}}) {
        _probe.formats << VideoFormat::fromJson(map);
    }
    showInterface();
    ASSERT_TRUE(waitUntil([&] { return shows(u"homePage"_s); }));

    // The link is typed into the focused field with the keyboard the system synthesises, which
    // reaches the window under the pointer.
    const QString link = u"https://www.example.com/watch?v=sample"_s;
    ASSERT_TRUE(_reader->pointAt({u"Media link"_s})) << qPrintable(_reader->error());
    ASSERT_TRUE(_reader->focus({u"Media link"_s})) << qPrintable(_reader->error());
    ASSERT_TRUE(_reader->type(link)) << qPrintable(_reader->error());
    ASSERT_TRUE(waitUntil([&] { return textOf(u"linkInput"_s) == link; })) << qPrintable(textOf(u"linkInput"_s));

    ASSERT_TRUE(press({u"Inspect formats"_s}));
    ASSERT_TRUE(waitUntil([&] { return shows(u"formatSelectionPage"_s); }));

    // The separate streams, each chosen by its row's title on its own tab, merged into one file.
    ASSERT_TRUE(press({u"Video (1)"_s}));
    ASSERT_TRUE(press({u"H.264 • MP4"_s}));
    EXPECT_TRUE(waitUntil([&] { return heardChecked({u"H.264 • MP4"_s}); }));
    ASSERT_TRUE(press({u"Audio (1)"_s}));
    ASSERT_TRUE(press({u"AAC • M4A"_s}));
    EXPECT_TRUE(waitUntil([&] { return heardChecked({u"AAC • M4A"_s}); }));
    const QStringList merge{u"Merge audio with video"_s};
    if (!heardChecked(merge)) {
        ASSERT_TRUE(_reader->act(merge, u"Toggle"_s)) << qPrintable(_reader->error());
    }
    EXPECT_TRUE(waitUntil([&] { return heardChecked(merge); }));

    const QString add = textOf(u"addOutputsButton"_s);
    ASSERT_TRUE(add.startsWith(u"Add "_s)) << qPrintable(add);
    ASSERT_TRUE(press({add}));
    ASSERT_TRUE(waitUntil([&] { return _runner.runs == 1; }));
    ASSERT_EQ(root().downloads()->items().size(), 1);
    EXPECT_EQ(root().downloads()->items().first().formatId(), u"137+140"_s);

    // The card of the download: cancelled from it, then retried to the end.
    ASSERT_TRUE(press({u"Downloads"_s}));
    ASSERT_TRUE(at(u"/downloads"_s));
    ASSERT_TRUE(press({u"Sample clip"_s, u"Cancel"_s}));
    ASSERT_TRUE(waitUntil([&] { return root().downloads()->items().first().status() == DownloadStatus::cancelled; }));
    ASSERT_TRUE(press({u"Sample clip"_s, u"Retry"_s}));
    ASSERT_TRUE(waitUntil([&] { return _runner.runs == 2; }));
    _runner.finish();
    EXPECT_TRUE(waitUntil([&] { return root().downloads()->items().first().status() == DownloadStatus::completed; }));
}

}  // namespace
