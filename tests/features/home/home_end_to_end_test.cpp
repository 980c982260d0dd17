// The main road through the real interface, offscreen, with the real yt-dlp and ffmpeg (the
// system's own, as on PATH) against media served on 127.0.0.1: a pasted link is cleaned and checked, inspected under
// the progress dialog, chosen from in the format chooser (tabs, buckets, merge, cover, subtitles), queued and
// downloaded, the home screen's summary following it; the same choice again asks first and
// gets a copy-numbered file.

#include "home_window.h"
#include "real_engine_fixture.h"

#include "support/await.h"
#include "support/qt_printing.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

namespace home_test {
namespace {

using test_support::waitUntil;

// Follows one link from the clipboard to files on disk and compares three views of the same run:
// what the window shows, what the root's download list holds and what lies in the download folder.
// The base fixture is set up first because the helpers and the test work through its _root; the
// window is built on top and taken down before it. The helpers find items by name and read their
// properties, so they expect the right page to be open. Inspection and download take real time, so
// those steps are polled with long limits.
class HomeEndToEnd : public RealEngineFixture {
protected:
    void SetUp() override {
        RealEngineFixture::SetUp();
        // Reduced motion is set before the window exists, so pages and dialogs come and go at once
        // and the waits below measure the engine, not an animation.
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced});
        ThemeController::instance()->setInputs(inputs);
        _root->router()->go(QStringLiteral("/home"));
        _window = std::make_unique<HomeWindow>(QSize(1280, 800));
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp failed, so the window may be missing here. The
        // warnings are read first because the harness goes with the window.
        if (_window) {
            EXPECT_TRUE(_window->harness().warnings().isEmpty()) << _window->harness().warnings().join(u'\n');
        }
        _window.reset();
        RealEngineFixture::TearDown();
    }

    // Gives an empty string when the item is not there, so it can be polled while pages change. An
    // empty answer therefore means a missing item or an empty text.
    QString englishOf(const QString& name) const {
        QQuickItem* found = _window->item(name);
        return found ? found->property("english").toString() : QString();
    }
    // Does not test for a missing item: call it with the chooser open.
    QStringList tabLabels() const {
        return _window->item(QStringLiteral("formatTabs"))->property("labels").toStringList();
    }
    // Matches by prefix because the labels go on after the tab's name, as in "Ready (". The index
    // is set directly, without a click. An unknown prefix marks the test failed but still returns
    // to the caller.
    void openTab(const QString& prefix) {
        const QStringList labels = tabLabels();
        for (int index = 0; index < labels.size(); ++index) {
            if (labels[index].startsWith(prefix)) {
                _window->item(QStringLiteral("formatTabs"))->setProperty("currentIndex", index);
                _window->settle();
                return;
            }
        }
        ADD_FAILURE() << "no tab " << prefix;
    }
    // The first format tile of the list shown.
    QQuickItem* firstTile(const QString& list) {
        QQuickItem* shown = _window->waitFor(list, 5000);
        if (!shown) {
            return nullptr;
        }
        // A std::function, so that the lambda can call itself. The search goes depth first in
        // child order, which decides what "first" means; a hidden tile is passed over, though its
        // children are still looked at.
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName().startsWith(QStringLiteral("formatTile_")) && at->isVisible()) {
                return at;
            }
            for (QQuickItem* child : at->childItems()) {
                if (QQuickItem* found = find(child)) {
                    return found;
                }
            }
            return nullptr;
        };
        return find(shown);
    }
    // Pastes `link` and inspects it; gives the format chooser once it is open.
    QQuickItem* pasteAndInspect(const QString& link) {
        // The clipboard must be filled before the click, which reads it. The status is compared
        // straight after the click, without a wait: checking the link is part of pasting it.
        QGuiApplication::clipboard()->setText(link);
        _window->click(_window->waitFor(QStringLiteral("pasteButton")));
        EXPECT_EQ(englishOf(QStringLiteral("linkStatusText")), QStringLiteral("Link is ready to inspect."));
        QQuickItem* inspect = _window->item(QStringLiteral("inspectButton"));
        EXPECT_TRUE(inspect && inspect->isEnabled());
        _window->click(inspect);
        // A minute, because the real yt-dlp runs here. The answer is null if the chooser never
        // opens, so the caller has to assert on it.
        return _window->waitFor(QStringLiteral("formatSelectionPage"), 60000);
    }
    // Counts video files alone; a cover or subtitle file lying in the same folder would not change
    // the number.
    QStringList downloadedFiles() const {
        return QDir(downloadFolder() + QStringLiteral("/Video"))
            .entryList({QStringLiteral("*.mp4"), QStringLiteral("*.mkv")}, QDir::Files);
    }

    std::unique_ptr<HomeWindow> _window;
};

TEST_F(HomeEndToEnd, APastedLinkBecomesADownloadedFileAndTheSameChoiceAgainACopy) {
    const QString link = servePage();
    ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
    EXPECT_EQ(englishOf(QStringLiteral("linkStatusText")),
              QStringLiteral("HTTP and HTTPS links supported by yt-dlp are accepted."));
    EXPECT_FALSE(_window->item(QStringLiteral("inspectButton"))->isEnabled());

    // Typing half a link is refused; pasting a link broken across lines is cleaned.
    QQuickItem* input = _window->item(QStringLiteral("linkInput"));
    // The click gives the field the keyboard; the keys below are sent to the window and go to
    // whichever item has it.
    _window->click(input);
    for (const char key : QByteArrayLiteral("example.com/clip")) {
        QTest::keyClick(_window->window(), key);
    }
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("example.com/clip"));
    EXPECT_EQ(englishOf(QStringLiteral("linkStatusText")), QStringLiteral("Paste a complete web address."));
    // Two spaces lead, and a line break with a space follows the twelfth character. The field must
    // then equal the link exactly, so the text typed before is replaced, not added to.
    QGuiApplication::clipboard()->setText(QStringLiteral("  ") + link.left(12) + QStringLiteral("\n ") + link.mid(12));
    _window->click(_window->item(QStringLiteral("pasteButton")));
    EXPECT_EQ(_window->item(QStringLiteral("linkInput"))->property("text").toString(), link);

    // Takes down each status text as it changes. Polling can miss a short-lived one, so the check
    // below asks whether one text was seen and not for an exact sequence.
    QStringList statuses;
    QQuickItem* progress = nullptr;
    _window->click(_window->item(QStringLiteral("inspectButton")));
    ASSERT_TRUE(waitUntil(
        [&] {
            if (QQuickItem* status = _window->item(QStringLiteral("inspectionStatus"))) {
                // Kept to show that the dialog appeared. It is compared with null later and not
                // dereferenced, since the item may be gone by then.
                progress = status;
                const QString shown = status->property("english").toString();
                if (statuses.isEmpty() || statuses.last() != shown) {
                    statuses << shown;
                }
            }
            return _window->item(QStringLiteral("formatSelectionPage")) != nullptr;
        },
        std::chrono::milliseconds(60000)))
        << statuses.join(u'|').toStdString();
    EXPECT_NE(progress, nullptr) << "the progress dialog was shown";
    EXPECT_TRUE(statuses.contains(QStringLiteral("Reading title, cover, and stream information…")))
        << statuses.join(u'|');
    EXPECT_EQ(_window->item(QStringLiteral("inspectionProgressDialog")), nullptr) << "closed before the chooser";
    // The system's yt-dlp predates the JavaScript runtime found beside it: left out, and told.
    EXPECT_TRUE(_root->ytDlpOptionGap()->version().startsWith(QStringLiteral("2023.")))
        << _root->ytDlpOptionGap()->version().toStdString();

    // The chooser: four tabs, merge on, nothing chosen, the video tab first.
    const QStringList labels = tabLabels();
    // Fatal, because the checks below index the list up to 3.
    ASSERT_EQ(labels.size(), 4) << labels.join(u'|');
    EXPECT_TRUE(labels[0].startsWith(QStringLiteral("Ready (")));
    EXPECT_TRUE(labels[3].startsWith(QStringLiteral("Subtitles (")));
    EXPECT_EQ(_window->item(QStringLiteral("formatTabs"))->property("currentIndex").toInt(), 1);
    EXPECT_TRUE(_window->item(QStringLiteral("mergeSwitch"))->property("checked").toBool());
    EXPECT_EQ(englishOf(QStringLiteral("outputStatus")), QStringLiteral("Nothing selected"));
    EXPECT_FALSE(_window->item(QStringLiteral("addOutputsButton"))->isEnabled());

    // The video tab is already open, so no tab is chosen first; the audio list needs its own.
    _window->click(firstTile(QStringLiteral("videoList")));
    openTab(QStringLiteral("Audio"));
    _window->click(firstTile(QStringLiteral("audioList")));
    // One video and one audio stream with merging on make a single file, not two.
    EXPECT_EQ(englishOf(QStringLiteral("outputStatus")), QStringLiteral("1 final file"));
    _window->click(_window->item(QStringLiteral("coverButton")));
    _window->click(_window->item(QStringLiteral("subtitlesButton")));
    ASSERT_NE(_window->waitFor(QStringLiteral("subtitleList"), 5000), nullptr);
    _window->click(_window->waitFor(QStringLiteral("trackCard_manual:en"), 5000));
    _window->click(_window->item(QStringLiteral("embedButton")));
    QQuickItem* add = _window->item(QStringLiteral("addOutputsButton"));
    // The cover and the embedded subtitles travel with the merged file: the count stays at 1.
    EXPECT_EQ(add->property("text").toString(), QStringLiteral("Add 1 output"));
    _window->click(add);

    // Queued: the library is shown; back home the summary follows the download to its end.
    ASSERT_TRUE(waitUntil([this] { return _root->router()->location() == QStringLiteral("/downloads"); }));
    ASSERT_EQ(_root->downloads()->items().size(), 1);
    // A copy, so the format id as queued is still at hand when the finished file's name is
    // compared with it.
    const DownloadItem queued = _root->downloads()->items().first();
    // yt-dlp joins a video and an audio id with a plus sign, as in "137+140", so the plus shows
    // that a merge was queued.
    EXPECT_TRUE(queued.formatId()->contains(QLatin1Char('+'))) << queued.formatId()->toStdString();
    _root->router()->go(QStringLiteral("/home"));
    ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
    EXPECT_EQ(_window->item(QStringLiteral("linkInput"))->property("text").toString(), QString())
        << "cleared after queueing";
    // Two minutes for the real download and merge. On failure the message adds the summary last
    // shown and the download's own error.
    ASSERT_TRUE(waitUntil(
        [&] { return englishOf(QStringLiteral("queueSummaryText")) == QStringLiteral("1 completed download"); },
        std::chrono::milliseconds(120000)))
        << englishOf(QStringLiteral("queueSummaryText")).toStdString() << " / "
        << _root->downloads()->items().first().errorMessage().value_or(QString()).toStdString();
    const DownloadItem done = _root->downloads()->items().first();
    ASSERT_TRUE(done.filePath().has_value());
    EXPECT_TRUE(QFileInfo::exists(*done.filePath()));
    EXPECT_TRUE(done.coverPath().has_value());
    EXPECT_EQ(done.subtitlePaths().size(), 1);
    const QStringList firstFiles = downloadedFiles();
    ASSERT_EQ(firstFiles.size(), 1) << firstFiles.join(u'|');
    // The file name carries the queued format id in square brackets, for example "[137+140]".
    EXPECT_TRUE(firstFiles[0].contains(QStringLiteral("[") + *queued.formatId() + QStringLiteral("]")))
        << firstFiles[0];

    // The same choice again: the chooser asks first, and the new file gets a name of its own.
    ASSERT_NE(pasteAndInspect(link), nullptr);
    _window->click(firstTile(QStringLiteral("videoList")));
    // Video and audio were both used by the first download, so each tile asks for itself, and the
    // selection goes on after its confirmation.
    _window->click(_window->waitFor(QStringLiteral("usedFormatConfirm"), 5000));
    openTab(QStringLiteral("Audio"));
    _window->click(firstTile(QStringLiteral("audioList")));
    _window->click(_window->waitFor(QStringLiteral("usedFormatConfirm"), 5000));
    _window->click(_window->item(QStringLiteral("addOutputsButton")));
    // The count is awaited before the status: until the second item is there, first() is still the
    // finished download, and the next wait would pass at once.
    ASSERT_TRUE(waitUntil([this] { return _root->downloads()->items().size() == 2; }));
    ASSERT_TRUE(waitUntil([this] { return _root->downloads()->items().first().status() == DownloadStatus::completed; },
                          std::chrono::seconds(120)))
        << _root->downloads()->items().first().errorMessage().value_or(QString()).toStdString();
    const QStringList files = downloadedFiles();
    ASSERT_EQ(files.size(), 2) << files.join(u'|');
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const QString& name) {
        // The dot after the bracket pins the copy number to the end of the name, right before the
        // extension.
        return name.contains(QStringLiteral(" (copy 2)."));
    })) << files.join(u'|').toStdString();
}

}  // namespace
}  // namespace home_test
