// The home screen's view model without QML, over the run's real holders: the road from a link to
// queued downloads, its questions and stops, Cancel, and reopening a remembered link.

#include "home_fixture.h"

#include "services/storage/preference_keys.h"
#include "support/freed_memory.h"
#include "support/qt_printing.h"
#include "support/unopenable_file.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>

#include <SQLiteCpp/SQLiteCpp.h>

namespace home_test {
namespace {

using test_support::await;
using test_support::waitUntil;

// Lets the constants below be written as bare braces: a list of pairs that each start with a
// string becomes a JSON object.
VideoFormat format(Json map) {
    return VideoFormat::fromJson(map);
}

// Has no audio codec, so it is a video-only stream that needs a partner to be merged with. These
// constants are built before main() runs, so fromJson must not depend on anything a test sets up.
const VideoFormat video137 =
    format({{"format_id", "137"}, {"height", 1080}, {"vcodec", "avc1.640028"}, {"acodec", "none"}, {"ext", "mp4"}});
// The audio-only partner for 137; merged, the two get the format id `137+140`.
const VideoFormat audio140 =
    format({{"format_id", "140"}, {"abr", 128.0}, {"vcodec", "none"}, {"acodec", "mp4a.40.2"}, {"ext", "m4a"}});
// Has both codecs, so it can be downloaded as it is.
const VideoFormat ready18 =
    format({{"format_id", "18"}, {"height", 360}, {"vcodec", "avc1.42001E"}, {"acodec", "mp4a.40.2"}, {"ext", "mp4"}});

// The chooser's answer: the ready format and the merge of 137 with 140.
QVariant readyAndMerged(const FormatSelectionRequest& request) {
    // One ready format plus one video paired with one audio gives two downloads. The counts of 2
    // in the tests below come from here.
    return FormatChoiceAnswer(request).choose({QStringLiteral("18")}, {QStringLiteral("137")}, {QStringLiteral("140")});
}

// Runs the view model with its outer ends replaced: `scriptedProbe` plays the site and counts its
// calls, answerFormatPages() plays the user in the chooser, and `requests` keeps what the chooser
// was asked. Notices are collected in `messages` and `titles`, so a test can also check that
// nothing was said.
class HomeViewModelTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // A cover on this machine: a link to the web would send the real thumbnail cache out of
        // it, and its fetch could still be under way when the test ends.
        scriptedProbe.info = Json{{"title", "Clip"}, {"id", "vid1"}, {"thumbnail", "/covers/c.jpg"}};
        scriptedProbe.formats = {ready18, video137, audio140};
        viewModel = homeViewModelOver(*_root);
        // The view model is also the context object, so the connection ends with it. Each notice
        // adds one entry to both lists, which keeps a message and its title at the same index; the
        // prefix records the notice's kind.
        QObject::connect(viewModel.get(), &HomeViewModel::notice, viewModel.get(),
                         [this](const QString& message, const QString& title, AppNotificationKind kind) {
                             messages << (kind == AppNotificationKind::error ? QStringLiteral("error: ")
                                                                             : QStringLiteral("info: ")) +
                                             message;
                             titles << title;
                         });
    }
    void TearDown() override {
        // The view model works over the holders of `_root`, so it goes before the base class tears
        // down.
        viewModel.reset();
        HomeFixture::TearDown();
    }

    // Runs the whole road and returns the number of downloads queued, 0 when it stopped early. It
    // comes back only at the road's end, so the chooser's answer must be arranged beforehand, and
    // tests that hold the probe start the coroutine themselves instead.
    int inspect(const QString& link, InspectOptions options = {}) {
        viewModel->setLinkText(link);
        return await(viewModel->inspectLink(options));
    }
    // Reads the database itself rather than the holder in memory, so what it returns was really
    // stored.
    QList<RecentLink> storedLinks() { return await(_database.getAllRecentLinks()); }

    std::unique_ptr<HomeViewModel> viewModel;
    QStringList messages;
    QStringList titles;
};

TEST_F(HomeViewModelTest, ALinkIsInspectedChosenFromAndQueued) {
    answerFormatPages(readyAndMerged);
    QSignalSpy dialog(viewModel->inspection(), &LinkInspection::changed);
    const QString link = QStringLiteral(" https://example.com/watch?\nv=1 ");
    EXPECT_EQ(inspect(link), 2);

    EXPECT_FALSE(viewModel->inspection()->dialogShown());
    // The dialog is closed again by now, so the recorded changes are the sign that the
    // inspection's state moved in between.
    EXPECT_FALSE(dialog.isEmpty());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, QStringLiteral("Clip"));
    EXPECT_EQ(requests[0].formats.size(), 3);
    EXPECT_EQ(requests[0].itemCount, 1);

    const QList<DownloadItem>& items = _root->downloads()->items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].formatId(), QStringLiteral("18")) << "queued first, so listed last";
    // The merge is one item whose id joins both streams, not two items.
    EXPECT_EQ(items[0].formatId(), QStringLiteral("137+140"));
    EXPECT_EQ(items[0].url(), QStringLiteral("https://example.com/watch?v=1"));
    EXPECT_EQ(items[0].thumbnail(), QStringLiteral("/covers/c.jpg"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("info: 2 downloads added.")});
    EXPECT_EQ(titles, QStringList{QStringLiteral("Tavrane")});
    // When everything was queued, the field is emptied and the downloads page opens. A partly
    // failed queueing does neither, as the last test shows.
    EXPECT_EQ(viewModel->linkText(), QString());
    EXPECT_FALSE(viewModel->isLinkValid());
    EXPECT_EQ(_root->router()->location(), QStringLiteral("/downloads"));

    const QList<RecentLink> links = storedLinks();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].url(), QStringLiteral("https://example.com/watch?v=1"));
    // The formats are stored along with the link, which is what lets it be reopened later without
    // probing.
    EXPECT_EQ(links[0].getFormats().size(), 3u);
    // Waited for, because the downloads go on running after inspectLink() has returned.
    EXPECT_TRUE(waitUntil([this] { return viewModel->queueSummary() == QStringLiteral("2 completed downloads"); }));
}

// The user's yt-dlp options (a proxy) could not be read when the run began, nor when a link is
// inspected: nothing goes out on the defaults that stand in for them, and the user is told why.
// Once the file reads again, the link is inspected and its downloads run with the user's proxy.
TEST_F(HomeViewModelTest, NothingGoesOutWithoutTheUsersOptions) {
    const QString proxy = QStringLiteral("http://127.0.0.1:9");
    ASSERT_TRUE(await(_settingsFile.updateYtDlpSettings(YtDlpSettings().copyWith({.proxy = proxy}))));
    // A holder of the test's own, so its first read can be made to fail without disturbing the one
    // in `_root`.
    YtDlpSettingsNotifier unread(StorageService::instance(), _settingsFile);
    viewModel->setYtDlpSettings(&unread);
    // `unread` dies with this function, but the view model lives until TearDown, so it has to be
    // given back the root's holder. Declared after `unread`, the guard runs before that object is
    // destroyed, also when an ASSERT leaves the test early.
    const auto rootsHolderAgain = qScopeGuard([this] { viewModel->setYtDlpSettings(_root->ytDlpSettings()); });
    answerFormatPages(readyAndMerged);
    {
        // The settings file stays unreadable up to the closing brace.
        const test_support::UnreadableFile unreadable(*_settingsFile.getSettingsFilePath());
        // Awaited inside the block, so the first read is over, and has failed, before the file
        // becomes readable again.
        await(unread.loaded());
        EXPECT_EQ(inspect(QStringLiteral("https://example.com/watch?v=1")), 0);
    }
    // The road stopped before the probe was asked, not merely before something was queued.
    EXPECT_EQ(scriptedProbe.infoCalls, 0);
    EXPECT_TRUE(requests.isEmpty());
    // Told which file could not be read, and why.
    EXPECT_EQ(messages, QStringList{QStringLiteral("error: ") + YtDlpSettingsNotifier::unreadSettingsNotice() +
                                    QStringLiteral("\nCannot read settings.json: Permission denied")});
    EXPECT_EQ(titles, QStringList{QStringLiteral("Download needs attention")});

    // The same link and the same holder as before; only the file can be read now. The view model
    // must therefore have the settings read again instead of keeping the first failure.
    EXPECT_EQ(inspect(QStringLiteral("https://example.com/watch?v=1")), 2);
    // Queueing returns before the downloads have started, so the test waits until both have handed
    // over their settings.
    ASSERT_TRUE(waitUntil([this] { return runner.settingsOfRuns.size() == 2; }));
    for (const YtDlpSettings& run : std::as_const(runner.settingsOfRuns)) {
        EXPECT_EQ(run.proxy(), proxy);
    }
}

// Two ways to end with 0 downloads: an empty answer from the chooser, which is no error, and a
// link without a scheme, which is.
TEST_F(HomeViewModelTest, GoingBackFromTheChooserSaysNothingAndAnInvalidLinkStopsAtOnce) {
    answerFormatPages([](const FormatSelectionRequest&) { return QVariant(); });
    EXPECT_EQ(inspect(QStringLiteral("https://example.com/a")), 0);
    EXPECT_TRUE(messages.isEmpty()) << "going back from the chooser says nothing";

    QSignalSpy focus(viewModel.get(), &HomeViewModel::linkFocusRequested);
    EXPECT_EQ(inspect(QStringLiteral("example.com/a")), 0);
    EXPECT_EQ(messages.last(), QStringLiteral("error: Paste a complete HTTP or HTTPS link."));
    EXPECT_EQ(titles.last(), QStringLiteral("Download needs attention"));
    // An invalid link also asks once for the focus, so the user can correct it.
    EXPECT_EQ(focus.size(), 1);
    // The one call belongs to the first link; the invalid one never got as far as the probe.
    EXPECT_EQ(scriptedProbe.ensureCalls, 1);
}

// Two failures at different depths. The first link is read but has no formats; the second stops
// earlier, because yt-dlp isn't ready.
TEST_F(HomeViewModelTest, ProbeFailuresAndEmptyFormatListsAreReportedWithoutARecentLink) {
    scriptedProbe.formats.clear();
    EXPECT_EQ(inspect(QStringLiteral("https://example.com/a")), 0);
    EXPECT_EQ(messages.last(), QStringLiteral("error: No downloadable formats were found."));
    scriptedProbe.ytDlpReady = false;
    EXPECT_EQ(inspect(QStringLiteral("https://example.com/b")), 0);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("error: "))) << messages.last();
    // Still 1 from the first link: without yt-dlp the second link's info was not asked for.
    EXPECT_EQ(scriptedProbe.infoCalls, 1);
    EXPECT_FALSE(viewModel->inspection()->dialogShown());
    EXPECT_TRUE(storedLinks().isEmpty());
}

TEST_F(HomeViewModelTest, CancelClosesOnlyTheProgressDialogAndTheRoadEndsSilently) {
    answerFormatPages(readyAndMerged);
    scriptedProbe.holdInfo = true;
    // Puts a page on the stack, so that a Cancel that closed the wrong thing would show up as a
    // changed list of locations.
    _root->router()->push(QStringLiteral("/ytdlp-settings"));
    const QStringList pushed = _root->router()->pushedLocations();
    viewModel->setLinkText(QStringLiteral("https://example.com/a"));
    bool ended = false;
    // Starts at a value the road doesn't return here, so the 0 checked below must have been
    // written by the coroutine.
    int result = -1;
    // The state goes in as arguments: a coroutine lambda's captures die with the lambda.
    [](HomeViewModel* model, int& outcome, bool& done) -> QCoro::Task<> {
        outcome = co_await model->inspectLink();
        done = true;
    }(viewModel.get(), result, ended);
    // Cancel has to come while the info is being read, so the test first waits until the probe has
    // been called.
    ASSERT_TRUE(waitUntil([this] { return scriptedProbe.infoCalls == 1; }));
    EXPECT_TRUE(viewModel->inspection()->dialogShown());
    viewModel->inspection()->cancel();
    EXPECT_FALSE(viewModel->inspection()->dialogShown());
    EXPECT_EQ(_root->router()->pushedLocations(), pushed) << "nothing under the dialog was closed";

    // The probe's answer still arrives after Cancel. The road must drop it: no formats are asked
    // for, no chooser opens, nothing is said and the link isn't remembered.
    emit scriptedProbe.released.fired();
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(scriptedProbe.formatCalls, 0);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(storedLinks().isEmpty());
    EXPECT_EQ(_root->router()->pushedLocations(), pushed);
}

// The page goes while the link is read (a click on a finished download's notification replaces
// it): the link is remembered all the same, and nothing of the page is touched.
TEST_F(HomeViewModelTest, ALinkReadWhileThePageGoesIsRememberedWithoutThePage) {
    scriptedProbe.holdInfo = true;
    viewModel->setLinkText(QStringLiteral("https://example.com/a"));
    bool ended = false;
    int result = -1;
    [](HomeViewModel* model, int& outcome, bool& done) -> QCoro::Task<> {
        outcome = co_await model->inspectLink();
        done = true;
    }(viewModel.get(), result, ended);
    // Makes sure the coroutine is suspended in the probe before its view model is destroyed.
    ASSERT_TRUE(waitUntil([this] { return scriptedProbe.infoCalls == 1; }));
    // Destroys the view model in the middle of its own coroutine. What runs after the probe's
    // answer must not touch the object; `result` and `ended` stay valid because they belong to the
    // test.
    test_support::destroyAndPoison(viewModel);
    emit scriptedProbe.released.fired();
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(result, 0);
    // Unlike after Cancel, the link is kept: the user left the page but did not call the
    // inspection off.
    const QList<RecentLink> links = storedLinks();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].url(), QStringLiteral("https://example.com/a"));
    EXPECT_TRUE(requests.isEmpty()) << "a chooser opened for a page that is gone";
}

// Follows one link through six inspections, changing the simulated answers in between. The order
// matters, because later counts build on what earlier rounds stored.
TEST_F(HomeViewModelTest, YouTubeAsksForTheMethodAndOnceForAPreset) {
    const QString link = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    answerFormatPages([](const FormatSelectionRequest&) { return QVariant(); });
    // -1 cancels the method dialog, 0 picks yt-dlp, which leads on to the preset question, and 1
    // picks the other method.
    int methodAnswer = -1;
    std::optional<QString> presetAnswer;  // none: Cancel
    int presetQuestions = 0;
    YouTubeQuestions* questions = viewModel->youTubeQuestions();
    QSignalSpy hints(questions, &YouTubeQuestions::gentleHintRequested);
    // Answers from the event loop, after the signal's emission has returned, as a user's click
    // would. The lambdas refer to the test's variables, so changing `methodAnswer` or
    // `presetAnswer` changes the next reply.
    QObject::connect(questions, &YouTubeQuestions::methodRequested, questions,
                     [&] { QTimer::singleShot(0, questions, [&] { questions->answerMethod(methodAnswer); }); });
    QObject::connect(questions, &YouTubeQuestions::presetRequested, questions, [&](const QString& current) {
        ++presetQuestions;
        EXPECT_EQ(current, QStringLiteral("default"));
        QTimer::singleShot(0, questions,
                           [&] { presetAnswer ? questions->answerPreset(*presetAnswer) : questions->cancelPreset(); });
    });
    const QString asked = preferenceKey(PreferenceKeys::youtubeGentleChoiceAskedV1);

    EXPECT_EQ(inspect(link), 0) << "Cancel in the method dialog";
    EXPECT_EQ(scriptedProbe.ensureCalls, 0);
    EXPECT_FALSE(viewModel->inspection()->dialogShown());

    methodAnswer = 0;
    EXPECT_EQ(inspect(link), 0) << "Cancel in the preset prompt";
    EXPECT_EQ(presetQuestions, 1);
    EXPECT_EQ(scriptedProbe.ensureCalls, 0);
    // A cancelled preset question doesn't count as asked, so the next inspection asks it again.
    EXPECT_FALSE(StorageService::instance().getBool(asked, false));

    presetAnswer = QStringLiteral("default");
    // The result is not looked at: the chooser is answered by going back, so nothing is queued
    // here or in the rounds below.
    inspect(link);
    EXPECT_EQ(presetQuestions, 2);
    EXPECT_TRUE(StorageService::instance().getBool(asked, false));
    EXPECT_EQ(scriptedProbe.ensureCalls, 1);
    EXPECT_FALSE(scriptedProbe.lastPreferYoutubeJs);
    EXPECT_EQ(_root->ytDlpSettings()->settings().preset(), QStringLiteral("default"));
    // No hint in the same round in which the preset was asked for.
    EXPECT_TRUE(hints.isEmpty());

    // Two more rounds, because one could show that the hint comes but not that it stays at one.
    inspect(link);
    inspect(link);
    EXPECT_EQ(presetQuestions, 2) << "asked once";
    EXPECT_EQ(hints.size(), 1) << "the hint towards Gentle YouTube comes once";
    questions->useGentlePreset();
    EXPECT_EQ(_root->ytDlpSettings()->settings().preset(), QStringLiteral("gentle_youtube"));
    // The preset is stored on its own time; the test waits for it before it goes on.
    await(_root->flush());

    // The other method sets the probe's YouTube flag and brings no further preset question.
    methodAnswer = 1;
    inspect(link);
    EXPECT_TRUE(scriptedProbe.lastPreferYoutubeJs);
    EXPECT_EQ(presetQuestions, 2);
}

TEST_F(HomeViewModelTest, PastingCleansTheClipboardTextAndAnEmptyClipboardChangesNothing) {
    QGuiApplication::clipboard()->setText(QStringLiteral("  https://example.com/\n  clip "));
    QSignalSpy replaced(viewModel.get(), &HomeViewModel::linkReplaced);
    viewModel->paste();
    EXPECT_EQ(viewModel->linkText(), QStringLiteral("https://example.com/clip"));
    EXPECT_TRUE(viewModel->isLinkValid());
    EXPECT_EQ(viewModel->linkStatus(), HomeViewModel::LinkStatus::ready);
    ASSERT_EQ(replaced.size(), 1);

    // Spaces alone clean to nothing. That counts as an empty clipboard: the old link stays and no
    // second signal is sent.
    QGuiApplication::clipboard()->setText(QStringLiteral("   "));
    viewModel->paste();
    EXPECT_EQ(viewModel->linkText(), QStringLiteral("https://example.com/clip"));
    EXPECT_EQ(replaced.size(), 1);

    // Has a scheme, but not HTTP or HTTPS, so it is invalid rather than empty.
    viewModel->setLinkText(QStringLiteral("ftp://example.com"));
    EXPECT_EQ(viewModel->linkStatus(), HomeViewModel::LinkStatus::invalid);
    viewModel->clearLink();
    EXPECT_EQ(viewModel->linkStatus(), HomeViewModel::LinkStatus::empty);
}

// The page's `recent` parameter may be set repeatedly, so an id that was already opened must not
// open the chooser a second time.
TEST_F(HomeViewModelTest, ARecentLinkReopensWithoutProbingAndOnlyOncePerId) {
    RecentLink::Fields fields;
    fields.url = QStringLiteral("https://example.com/remembered");
    fields.title = QStringLiteral("Remembered");
    fields.formatsJson = RecentLink::formatsJsonOf({ready18, video137, audio140});
    // The notice is kept within the stored info and has to come out again in the chooser's
    // request.
    fields.videoInfoJson = QStringLiteral(R"({"id": "vid9", "sourceNotice": "Notice"})");
    fields.createdAt = QDateTime::currentDateTime();
    // The returned copy is the one to use, since it carries the id given on storing.
    const RecentLink stored = await(_root->recentLinks()->addRecentLink(RecentLink(fields)));
    answerFormatPages([](const FormatSelectionRequest&) { return QVariant(); });

    // Neither a word nor an unknown id opens anything: the first request is the stored link's.
    viewModel->setRecentParameter(QStringLiteral("twelve"));
    // No link has been stored under this id: the only one so far has the id 100 lower.
    viewModel->setRecentParameter(QString::number(*stored.id() + 100));
    viewModel->setRecentParameter(QString::number(*stored.id()));
    ASSERT_TRUE(waitUntil([this] { return !requests.isEmpty(); }));
    EXPECT_EQ(requests[0].title, QStringLiteral("Remembered"));
    EXPECT_EQ(requests[0].formats.size(), 3);
    EXPECT_EQ(requests[0].sourceNotice, QStringLiteral("Notice"));
    // The counters only go up from zero, so a sum of 0 means that none of the three was called.
    EXPECT_EQ(scriptedProbe.ensureCalls + scriptedProbe.infoCalls + scriptedProbe.formatCalls, 0);

    // The same id again does nothing: the next request is another link's.
    fields.url = QStringLiteral("https://example.com/other");
    fields.title = QStringLiteral("Other");
    const RecentLink other = await(_root->recentLinks()->addRecentLink(RecentLink(fields)));
    // An empty parameter in between must not make the view model forget which id it has opened.
    viewModel->setRecentParameter(QString());
    viewModel->setRecentParameter(QString::number(*stored.id()));
    viewModel->setRecentParameter(QString::number(*other.id()));
    // Waiting for something not to happen has no natural end, so another link is opened afterwards
    // as a marker. Had the repeated id opened the chooser, its request would stand at index 1
    // instead of `Other`.
    ASSERT_TRUE(waitUntil([this] { return requests.size() >= 2; }));
    EXPECT_EQ(requests[1].title, QStringLiteral("Other")) << "the same id again opened the chooser again";
}

// The counting itself is the earlier downloads' own test; here its counts reach the chooser.
TEST_F(HomeViewModelTest, TheChooserIsToldOfEarlierDownloads) {
    const QString file = _appData.path(QStringLiteral("Clip.mp4"));
    // The file is really created, so the completed download points to something that exists on
    // disk.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    DownloadItem::Fields done;
    done.url = QStringLiteral("https://example.com/a");
    done.title = QStringLiteral("Clip");
    done.status = DownloadStatus::completed;
    done.formatId = QStringLiteral("18");
    done.filePath = file;
    done.createdAt = QDateTime::currentDateTime();
    // Awaited, so the earlier download is listed before the link is inspected.
    await(_root->downloads()->addDownload(DownloadItem(done)));

    answerFormatPages([](const FormatSelectionRequest&) { return QVariant(); });
    inspect(QStringLiteral("https://example.com/a"));
    ASSERT_EQ(requests.size(), 1);
    // One completed download of the same link in format 18 gives the pair (`18`, 1); the other two
    // formats don't appear.
    EXPECT_EQ(requests[0].usedFormatCounts, (QList<QPair<QString, int>>{{QStringLiteral("18"), 1}}));
}

TEST_F(HomeViewModelTest, APartlyFailedQueueingSaysHowManyWereAdded) {
    {
        // A second connection to the database, closed at the end of the block so that it holds no
        // lock while the view model writes. The trigger remains in the file.
        SQLite::Database file(
            (_appData.appData() + QStringLiteral("/KovraDownloader/kovra_downloader.db")).toStdString(),
            SQLite::OPEN_READWRITE);
        // The first insert finds 0 rows and passes. The second finds 1 and is aborted with the
        // text of a full disk, so exactly one of the two chosen downloads gets in.
        file.exec(
            "CREATE TRIGGER refuse_second BEFORE INSERT ON downloads WHEN (SELECT COUNT(*) FROM downloads) >= 1 "
            "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }
    answerFormatPages([](const FormatSelectionRequest& request) { return readyAndMerged(request); });
    const QString link = QStringLiteral("https://example.com/a");
    EXPECT_EQ(inspect(link), 1) << "one download was queued";
    // One notice covers both outcomes, instead of one for the success and another for the failure.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("error: 1 of 2 downloads added; 1 could not be queued.")))
        << messages[0];
    EXPECT_EQ(viewModel->linkText(), link) << "the link stays for another try";
    EXPECT_NE(_root->router()->location(), QStringLiteral("/downloads")) << "no navigation";
    EXPECT_EQ(_root->downloads()->items().size(), 1);
}

}  // namespace
}  // namespace home_test
