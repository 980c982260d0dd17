// The YouTube.js resolver with the real script in the real engine, driven against a local
// stand-in of YouTube's client API.
#include "fake_youtube.h"

#include "services/downloader/youtube_js_exceptions.h"
#include "services/network/windows_system_proxy_service.h"
#include "shared/log/app_logger.h"

#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace youtube_js_test;
using namespace std::chrono_literals;
using test_support::await;
using test_support::HttpRequest;
using test_support::HttpResponse;

const QString kWatch = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");

// Pads the index to three digits so that the id has the eleven characters of a video id: 1 gives
// vid001abcde.
QString watchLink(int index) {
    return QStringLiteral("https://youtu.be/vid%1abcde").arg(index, 3, 10, QLatin1Char('0'));
}

// The service as the program keeps it: made once for the run in a function-local static, before
// any engine exists, its engine kept after a resolution, and ended with the process.
[[noreturn]] void resolveWithTheRunsServiceThenEnd() {
    // Statics are destroyed in the reverse order of their construction, so the service goes before
    // the proxy and the server it was made with.
    static FakeYoutube youtube;
    static WindowsSystemProxyService proxy([] { return std::optional<SystemProxySettings>(); });
    static YoutubeJsFallbackService service(proxy, youtube.settings());
    const YoutubeJsMediaInfo media = await(service.resolve(kWatch, YtDlpSettings(), true));
    // Written to stderr because that is the stream the death test matches its pattern against.
    std::fprintf(stderr, "%d formats, engine kept: %d\n", int(media.formats.size()), int(service.hasRuntime()));
    // A normal exit, since it runs the destructors of the statics, which is the part under test.
    std::exit(0);
}

// Awaits a resolution that should fail and gives its message. The fixed text for success lets a
// caller compare in one line; an exception of another type passes through and fails the test.
QString failureOf(QCoro::Task<YoutubeJsMediaInfo> task) {
    try {
        await(std::move(task));
    } catch (const YoutubeJsFallbackException& error) {
        return error.message();
    }
    return QStringLiteral("no failure");
}

// Gives each test its own server, data folder, clock and log. The tests make the service
// themselves, because several need to change the settings before it is constructed.
class FallbackService : public ::testing::Test {
protected:
    void SetUp() override {
        AppLogger::setCurrentLevel(LogLevel::trace);
        await(AppLogger::initialize());
    }
    void TearDown() override { AppLogger::close(); }

    YoutubeJsFallbackSettings settings() {
        YoutubeJsFallbackSettings made = youtube.settings();
        made.infoFolder = appData.path(QStringLiteral("info"));
        // The service asks this function for the time, so a test moves the clock by assigning to
        // now, even after the service was made. The lambda refers to the fixture, which outlives a
        // service local to a test.
        made.now = [this] { return now; };
        return made;
    }

    QString logText() {
        // Entries still waiting to be written would be missing from the text otherwise.
        AppLogger::flush();
        return await(AppLogger::getLogContent());
    }

    test_support::KeptLogLevel logLevel;
    TempAppData appData;
    FakeYoutube youtube;
    // Reports that the system has no proxy, so the result does not depend on the machine's own
    // settings.
    WindowsSystemProxyService proxy{[] { return std::optional<SystemProxySettings>(); }};
    QDateTime now = QDateTime::currentDateTime();
};

TEST_F(FallbackService, ARequestLeavesThroughTheChannelAndItsAnswerIsChecked) {
    YoutubeJsFallbackService service(proxy, settings());
    EXPECT_TRUE(service.isAvailable());
    const YoutubeJsMediaInfo media = await(service.resolve(kWatch, YtDlpSettings(), true));

    // Fatal, because the next line takes the first request from the list.
    ASSERT_EQ(youtube.playerRequests(), 1);
    const HttpRequest sent = youtube.server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(sent.header("user-agent").startsWith("com.google.ios.youtube/"));
    EXPECT_EQ(sent.header("x-youtube-client-name"), "5");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_FALSE(sent.headers.contains("cookie"));
    EXPECT_EQ(Json::parse(sent.body.toStdString())["videoId"], "dQw4w9WgXcQ");

    QStringList ids;
    for (const VideoFormat& format : media.formats) {
        ids << format.formatId();
    }
    // The order is part of the check, not just the set of ids.
    EXPECT_EQ(ids, QStringList({"18", "137", "248", "136", "140", "251"}));
    EXPECT_EQ(media.videoInfo["title"], "Test clip \u00e9t\u00e9");
    EXPECT_EQ(media.videoInfo["duration"], 213.0);
    EXPECT_EQ(media.videoInfo["thumbnail"], "https://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault.jpg");
    EXPECT_EQ(media.videoInfo["subtitles"]["en"][0]["url"],
              (youtube.origin() + QStringLiteral("/api/timedtext?v=dQw4w9WgXcQ&ei=abc&lang=en&fmt=vtt")).toStdString());
    EXPECT_TRUE(media.videoInfo["automatic_captions"].contains("de"));
    // The media has to be fetched under the same user agent that asked for the links, so the value
    // is compared with the one the server really received.
    EXPECT_EQ(media.infoJson["formats"][1]["http_headers"]["User-Agent"], sent.header("user-agent").toStdString());
    // The client lives only as long as one resolution, unlike the engine.
    EXPECT_FALSE(service.hasActiveClient());
    EXPECT_TRUE(logText().contains(QStringLiteral(
        "YouTube.js fallback resolved 6 validated formats and 2 subtitle tracks with the iOS media client")));
}

// Covers the age limit and the size limit of the kept results. They belong to the video and not to
// the spelling of the link: the short link reuses the result of the long one, while the true
// argument forces a new request.
TEST_F(FallbackService, ResultsAreKeptFiveMinutesForEightVideos) {
    YoutubeJsFallbackService service(proxy, settings());
    await(service.resolve(kWatch, YtDlpSettings(), false));
    await(service.resolve(QStringLiteral("https://youtu.be/dQw4w9WgXcQ"), YtDlpSettings(), false));
    EXPECT_EQ(youtube.playerRequests(), 1);
    await(service.resolve(kWatch, YtDlpSettings(), true));
    EXPECT_EQ(youtube.playerRequests(), 2);

    // The limit is inclusive: at exactly 300000 ms the result still counts, and one millisecond
    // later it does not.
    now = now.addMSecs(300000);
    EXPECT_TRUE(service.cachedFor(kWatch));
    now = now.addMSecs(1);
    EXPECT_FALSE(service.cachedFor(kWatch));
    // Turning the clock back to the start would make the entry young again if it had only been
    // hidden, so its absence proves that the lookup removed it.
    now = now.addMSecs(-300001);
    EXPECT_FALSE(service.cachedFor(kWatch)) << "an expired entry is removed";
    EXPECT_FALSE(service.cachedFor(QStringLiteral("not a video")));

    // Nine results for eight places: the first one, vid001abcde, has to go, and 2 to 9 stay.
    for (int index = 1; index <= 9; ++index) {
        await(service.resolve(watchLink(index), YtDlpSettings(), false));
    }
    EXPECT_FALSE(service.cachedFor(watchLink(1)));
    for (int index = 2; index <= 9; ++index) {
        EXPECT_TRUE(service.cachedFor(watchLink(index))) << index;
    }
}

TEST_F(FallbackService, ResolutionsRunOneAtATimeAndTheSecondReusesTheFirst) {
    YoutubeJsFallbackService service(proxy, settings());
    std::atomic<int> inFlight = 0;
    std::atomic<int> mostInFlight = 0;
    youtube.answerWith([&](const std::string& videoId) {
        // Notes the highest number of requests being answered at once. The pause below keeps each
        // of them open long enough for an overlap to be seen.
        mostInFlight = std::max(mostInFlight.load(), ++inFlight);
        QThread::msleep(150);
        --inFlight;
        return HttpResponse::json(
            QByteArray::fromStdString(playerResponse(videoId, youtube.origin().toStdString()).dump()));
    });
    // A task starts running when it is called, so all four are under way before the first await,
    // and the order of the awaits below does not decide which goes first.
    auto first = service.resolve(kWatch, YtDlpSettings(), false);
    auto second = service.resolve(kWatch, YtDlpSettings(), false);
    auto forced = service.resolve(kWatch, YtDlpSettings(), true);
    auto other = service.resolve(watchLink(1), YtDlpSettings(), false);
    EXPECT_EQ(await(std::move(second)).infoJson, await(std::move(first)).infoJson);
    await(std::move(forced));
    await(std::move(other));
    // One request each for first, forced and other. The second waits its turn and then finds the
    // result of the first.
    EXPECT_EQ(youtube.playerRequests(), 3);
    EXPECT_EQ(mostInFlight.load(), 1);
}

// Uses one service for three kinds of failure and then a success, to show that no failure spoils
// the engine for the next link.
TEST_F(FallbackService, AFailedResolutionKeepsNothingButTheEngine) {
    YoutubeJsFallbackService service(proxy, settings());
    youtube.answerWith([](const std::string&) {
        return HttpResponse::json(R"({"playabilityStatus": {"status": "LOGIN_REQUIRED",
                                      "reason": "Sign in to confirm you're not a bot"}})");
    });
    // The reason given by the server comes through behind the error's name.
    EXPECT_EQ(failureOf(service.resolve(kWatch, YtDlpSettings(), false)),
              QStringLiteral("Error: Sign in to confirm you're not a bot"));
    EXPECT_FALSE(service.cachedFor(kWatch));
    EXPECT_FALSE(service.hasActiveClient());
    EXPECT_TRUE(service.hasRuntime());
    EXPECT_TRUE(logText().contains(QStringLiteral("YouTube.js fallback resolution failed")));

    youtube.answerWith([](const std::string&) { return HttpResponse::withStatus(403); });
    const QString forbidden = failureOf(service.resolve(kWatch, YtDlpSettings(), false));
    EXPECT_TRUE(forbidden.contains(QStringLiteral("403"))) << forbidden.toStdString();
    // The failed request's address must not reach the user or the log as it stands. The host is
    // checked separately, in case only part of the address was replaced.
    EXPECT_TRUE(forbidden.contains(QStringLiteral("[redacted URL]"))) << forbidden.toStdString();
    EXPECT_FALSE(forbidden.contains(youtube.webHost())) << forbidden.toStdString();

    youtube.answerWith([this](const std::string& videoId) {
        Json answer = playerResponse(videoId, youtube.origin().toStdString());
        // A well-formed answer for the wrong video: only comparing its id with the requested one
        // reveals it.
        answer["videoDetails"]["videoId"] = "aaaaaaaaaaa";
        return HttpResponse::json(QByteArray::fromStdString(answer.dump()));
    });
    EXPECT_EQ(failureOf(service.resolve(kWatch, YtDlpSettings(), false)),
              QStringLiteral("YouTube.js returned a different video than requested."));

    // An empty function brings back the server's usual answer.
    youtube.answerWith({});
    EXPECT_EQ(await(service.resolve(kWatch, YtDlpSettings(), false)).formats.size(), 6);
}

TEST(FallbackServiceOfTheRun, EndsWithTheProcessAfterItsEngineResolvedALink) {
    // A process of its own, as the program's: no engine of an earlier test came first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code is checked as well as the text, so a crash while the statics are destroyed
    // fails the test even though the line was already printed.
    EXPECT_EXIT(resolveWithTheRunsServiceThenEnd(), ::testing::ExitedWithCode(0), "6 formats, engine kept: 1");
}

TEST_F(FallbackService, APromiseThatNeverSettlesTimesOut) {
    YoutubeJsFallbackSettings quick = settings();
    // Far below the 3000 ms the server waits before it answers, so the limit is reached first. It
    // must be set before the service is made from these settings.
    quick.promiseLimit = 500ms;
    YoutubeJsFallbackService service(proxy, quick);
    youtube.answerWith([this](const std::string& videoId) {
        HttpResponse late = HttpResponse::json(
            QByteArray::fromStdString(playerResponse(videoId, youtube.origin().toStdString()).dump()));
        late.delayBeforeHeadMs = 3000;
        return late;
    });
    EXPECT_TRUE(failureOf(service.resolve(kWatch, YtDlpSettings(), true)).contains(QStringLiteral("did not settle")));
    // Giving up on the promise must release the client just as a settled one does.
    EXPECT_FALSE(service.hasActiveClient());
}

// An engine is worth keeping only once its script has loaded. Both ways to fail are tried, a file
// that is absent and one that throws while it is evaluated, and neither may leave an engine
// behind.
TEST_F(FallbackService, AnUnusableScriptIsNotKept) {
    YoutubeJsFallbackSettings missing = settings();
    missing.scriptPath = appData.path(QStringLiteral("absent.js"));
    YoutubeJsFallbackService withoutScript(proxy, missing);
    EXPECT_FALSE(withoutScript.isAvailable());
    EXPECT_NE(failureOf(withoutScript.resolve(kWatch, YtDlpSettings(), true)), QStringLiteral("no failure"));
    EXPECT_FALSE(withoutScript.hasRuntime());

    QFile broken(appData.path(QStringLiteral("broken.js")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("throw new TypeError('the bundle is broken at https://example.org/x');");
    broken.close();
    YoutubeJsFallbackSettings throwing = settings();
    throwing.scriptPath = broken.fileName();
    YoutubeJsFallbackService withBrokenScript(proxy, throwing);
    // Addresses are removed from the script's own errors too, while the error's name and wording
    // stay.
    EXPECT_TRUE(failureOf(withBrokenScript.resolve(kWatch, YtDlpSettings(), true))
                    .startsWith(QStringLiteral("TypeError: the bundle is broken at [redacted URL]")));
    EXPECT_FALSE(withBrokenScript.hasRuntime());
    // Neither attempt got as far as asking the server.
    EXPECT_EQ(youtube.playerRequests(), 0);

    // The same broken service now gives a different message, so the link is checked before the
    // script is loaded.
    EXPECT_EQ(failureOf(withBrokenScript.resolve(QStringLiteral("https://www.youtube.com/playlist?list=PL1"),
                                                 YtDlpSettings(), true)),
              QStringLiteral("YouTube.js fallback accepts one YouTube video on Android or Windows."));
}

TEST_F(FallbackService, InformationFilesAreWrittenAndStaleOnesCleanedUp) {
    YoutubeJsFallbackService service(proxy, settings());
    const QDir folder(appData.path(QStringLiteral("info")));
    // Needed at this point because the old files are placed before the service has written
    // anything.
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    // Makes a file that looks the given number of minutes old. The flush comes before the time is
    // set, since content written out afterwards would renew the modification time.
    const auto aged = [&folder](const QString& name, int minutes) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("{}");
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutes), QFileDevice::FileModificationTime);
        return file.fileName();
    };
    // The ages lie on both sides of the limit, 59 minutes kept and 61 removed. The last two files
    // are well past it but stay, because only names ending in lower-case .json are cleaned up.
    const QString recent = aged(QStringLiteral("recent.json"), 59);
    const QString stale = aged(QStringLiteral("stale.json"), 61);
    const QString capitals = aged(QStringLiteral("old.JSON"), 120);
    const QString other = aged(QStringLiteral("old.txt"), 120);

    YoutubeJsMediaInfo media;
    media.infoJson = Json{{"_type", "video"}, {"title", "\u00e9t\u00e9"}};
    // Writing a new file is also what triggers the clean-up, so the old files are checked after
    // this call.
    const QString written = await(service.writeInfoJson(media));
    EXPECT_EQ(QFileInfo(written).dir(), folder);
    // The shape of a random UUID: the third group begins with 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.json$"))
                    .match(QFileInfo(written).fileName())
                    .hasMatch());
    QFile read(written);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(Json::parse(read.readAll().toStdString()), media.infoJson);
    EXPECT_TRUE(QFile::exists(recent));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(capitals));
    EXPECT_TRUE(QFile::exists(other));

    await(service.deleteInfoJson(written));
    EXPECT_FALSE(QFile::exists(written));
    // Deleting a file that is already gone, or no file at all, must pass quietly, so a caller may
    // clean up without keeping track.
    await(service.deleteInfoJson(written));
    await(service.deleteInfoJson(std::nullopt));
}

}  // namespace
