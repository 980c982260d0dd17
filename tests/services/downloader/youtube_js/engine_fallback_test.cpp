// The download engine with the real YouTube.js resolver in its seams: the user's choice of the
// method, and the fallback of a failed yt-dlp probe and of a failed yt-dlp run. A stand-in
// yt-dlp (the real one would go to YouTube) fails the way YouTube's bot check makes it fail.
#include "fake_youtube.h"

#include "services/database/database_service.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/yt_dlp_manager.h"
#include "shared/log/app_logger.h"

#include "support/await.h"
#include "support/engine_collaborators.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace youtube_js_test;
using namespace std::chrono_literals;
using test_support::await;
using test_support::HttpResponse;

const QString kVideoLink = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
const QString kChosenSelector = QStringLiteral("137+140");

// Probes fail with the bot check, and so does a run of the selector the user chose; any other
// selector (the YouTube.js route's) "downloads" a small file. Every call is noted in calls.log.
const char* kStandInYtDlp = R"PY(#!/usr/bin/env python3
import json, os, sys
args = sys.argv[1:]
if args == ['--version']:
    print('2023.07.06')
    sys.exit(0)
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'calls.log'), 'a') as log:
    log.write(json.dumps(args) + '\n')
bot_check = "ERROR: [youtube] dQw4w9WgXcQ: Sign in to confirm you're not a bot. Use --cookies\n"
if '--dump-single-json' in args or args[args.index('-f') + 1] == CHOSEN:
    sys.stderr.write(bot_check)
    sys.exit(1)
home = [a[5:] for a in args if a.startswith('home:')][0]
path = os.path.join(home, 'Test clip [dQw4w9WgXcQ] [youtubejs].mp4')
with open(path, 'wb') as media:
    media.write(b'\0' * 4096)
print('KOVRA_PROGRESS: 100.0%')
print('KOVRA_FILE:' + json.dumps(path))
)PY";

// Wires a complete engine from real parts, with only the two outside ends replaced: yt-dlp by a
// script on PATH and YouTube by a local server. The members depend on their order of declaration,
// since later ones are built from earlier ones and are destroyed before them.
class EngineWithYoutubeJs : public ::testing::Test {
protected:
    void SetUp() override {
        AppLogger::setCurrentLevel(LogLevel::trace);
        await(AppLogger::initialize());
        await(DatabaseService::initialize());
        QDir().mkpath(appData.path(QStringLiteral("bin")));
        QFile script(appData.path(QStringLiteral("bin/yt-dlp")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // CHOSEN becomes a quoted Python string, '137+140', so that the comparison in the script
        // is valid code.
        script.write(QByteArray(kStandInYtDlp).replace("CHOSEN", ("'" + kChosenSelector + "'").toUtf8()));
        // Without the owner's execute right the script could not be started as a program.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        script.close();
        // Put in front, so this yt-dlp is found before an installed one. The old PATH has to stay
        // behind it, because the script's first line looks up python3 there and ffmpeg comes from
        // there too.
        qputenv("PATH", appData.path(QStringLiteral("bin")).toUtf8() + ':' + _savedPath);
        await(engine.runner.initialize());
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the change would otherwise reach later
        // tests.
        qputenv("PATH", _savedPath);
        await(database.close());
        AppLogger::close();
    }

    // One line per call, each a JSON list of the arguments. The script makes the log at its first
    // probe or run, so no file means no call. Version queries end before the log is opened and are
    // not counted.
    QStringList ytDlpCalls() const {
        QFile log(appData.path(QStringLiteral("bin/calls.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
                                             : QStringList();
    }

    YtDlpSettings chosenFormat() const {
        YtDlpSettings::Changes changes;
        changes.downloadPath = appData.path(QStringLiteral("Downloads"));
        changes.selectedFormatId = kChosenSelector;
        return YtDlpSettings().copyWith(changes);
    }

    // Inserts the item first and returns a copy that carries the id the database gave it, so that
    // the engine works on a stored row. The source engine tells the runner which method to begin
    // with; nullopt leaves it at yt-dlp.
    DownloadItem storedItem(std::optional<QString> sourceEngine) {
        DownloadItem::Fields fields;
        fields.url = kVideoLink;
        fields.title = QStringLiteral("Test clip");
        fields.createdAt = QDateTime::currentDateTime();
        fields.status = DownloadStatus::processing;
        fields.formatId = kChosenSelector;
        fields.sourceEngine = sourceEngine;
        DownloadItem item(fields);
        DownloadItem::Changes withId;
        withId.id = await(database.insertDownload(item));
        return item.copyWith(withId);
    }

    test_support::KeptLogLevel logLevel;
    TempAppData appData;
    // Read while the fixture is constructed, before SetUp changes the variable.
    QByteArray _savedPath = qgetenv("PATH");
    FakeYoutube youtube;
    DatabaseService database{0ms};
    test_support::EngineCollaborators parts;
    YtDlpManager ytDlp{
        YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")), appData.path(QStringLiteral("no-tools"))}};
    FFmpegManager ffmpeg;  // the system's pair from PATH, as on Linux
    // The lambda is called on the spot, to set the information folder before the service is
    // constructed. It uses youtube and appData, which must therefore stay declared above.
    YoutubeJsFallbackService youtubeJs{parts.proxy, [this] {
                                           YoutubeJsFallbackSettings settings = youtube.settings();
                                           settings.infoFolder = appData.path(QStringLiteral("info"));
                                           return settings;
                                       }()};
    // Built from the parts above, so it stays the last member and is the first to be destroyed.
    DownloadEngine engine{
        {ytDlp, ffmpeg, database, parts.cookies, parts.proxy, parts.resolver, youtubeJs, parts.downloadFolders},
        {QStringLiteral("no-js-runtime")}};
};

// The true argument is the user's choice. The format request that follows is served from the
// result the first call left, hence a single player request for two calls.
TEST_F(EngineWithYoutubeJs, TheUsersChoiceOfTheNewMethodSkipsYtDlp) {
    const auto info = await(engine.probe.extractVideoInfo(kVideoLink, true, YtDlpSettings()));
    EXPECT_EQ(info["sourceEngine"], "youtubejs");
    EXPECT_EQ(info["title"], "Test clip \u00e9t\u00e9");
    EXPECT_EQ(info["sourceProvider"], "youtube");
    const QList<VideoFormat> formats = await(engine.probe.getAvailableFormats(kVideoLink, true, YtDlpSettings()));
    EXPECT_EQ(formats.size(), 6);
    EXPECT_EQ(youtube.playerRequests(), 1);
    EXPECT_TRUE(ytDlpCalls().isEmpty());
}

TEST_F(EngineWithYoutubeJs, AFailedProbeFallsBackToYouTubeJs) {
    const auto info = await(engine.probe.extractVideoInfo(kVideoLink, false, YtDlpSettings()));
    EXPECT_EQ(info["sourceEngine"], "youtubejs");
    const QList<VideoFormat> formats = await(engine.probe.getAvailableFormats(kVideoLink, false, YtDlpSettings()));
    EXPECT_EQ(formats.size(), 6);
    EXPECT_EQ(ytDlpCalls().size(), 1) << "the format request takes the kept YouTube.js result";
    EXPECT_EQ(youtube.playerRequests(), 1);

    // With both ways failing, the error must name both. The link is for another video, as the
    // result kept for the first one would answer without any request.
    youtube.answerWith([](const std::string&) { return HttpResponse::withStatus(403); });
    try {
        await(engine.probe.extractVideoInfo(QStringLiteral("https://youtu.be/aaaaaaaaaaa"), false, YtDlpSettings()));
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test as well.
        ADD_FAILURE() << "no failure";
    } catch (const YoutubeFallbackExhaustedException& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral("yt-dlp could not download this YouTube video, and the YouTube.js "
                                                   "fallback also failed: ")));
    }
}

// The whole path of a download: a first run with the chosen selector fails, YouTube.js resolves
// the link, and a second yt-dlp run fetches the media.
TEST_F(EngineWithYoutubeJs, AFailedRunIsRetriedThroughYouTubeJs) {
    const DownloadItem item = storedItem(std::nullopt);
    QList<DownloadItem> updates;
    await(engine.runner.startDownload(
        item, [&updates](const DownloadItem& update) { updates << update; }, chosenFormat()));

    const QStringList calls = ytDlpCalls();
    // Fatal, because the second call is read by its index below.
    ASSERT_EQ(calls.size(), 2);
    const Json retried = Json::parse(calls[1].toStdString());
    const auto selector = std::find(retried.begin(), retried.end(), "-f");
    ASSERT_NE(selector, retried.end());
    // The library names the audio's language after the automatic captions of the stand-in answer.
    EXPECT_EQ(
        *(selector + 1),
        "bestvideo[height<=1080]+bestaudio[language^=de]/bestvideo[height<=1080]+bestaudio/best[height<=1080]/best");
    EXPECT_EQ(youtube.playerRequests(), 1);
    ASSERT_FALSE(updates.isEmpty());
    EXPECT_EQ(updates.last().status(), DownloadStatus::completed);
    // An absent path becomes an empty string, for which isFile is false, so the check fails and
    // does not throw.
    EXPECT_TRUE(QFileInfo(updates.last().filePath().value_or(QString())).isFile());
    // The failure of the first run is reported to the listener too, so a failed update is not
    // necessarily the last word on an item.
    const bool failedFirst = std::any_of(updates.begin(), updates.end(), [](const DownloadItem& update) {
        return update.status() == DownloadStatus::failed;
    });
    EXPECT_TRUE(failedFirst);
}

// The stored item names youtubejs as its source, so the run begins there and yt-dlp is not called.
// The message is the bare reason from the player answer, without the sentence about yt-dlp that a
// failed fallback puts in front.
TEST_F(EngineWithYoutubeJs, TheUsersChoiceFailsWithoutBlamingYtDlp) {
    youtube.answerWith([](const std::string&) {
        return HttpResponse::json(R"({"playabilityStatus": {"status": "UNPLAYABLE", "reason": "Video unavailable"}})");
    });
    try {
        await(engine.runner.startDownload(
            storedItem(QStringLiteral("youtubejs")), [](const DownloadItem&) {}, chosenFormat()));
        ADD_FAILURE() << "no failure";
    } catch (const YoutubeJsFallbackException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Error: Video unavailable"));
    }
    EXPECT_TRUE(ytDlpCalls().isEmpty());
}

}  // namespace
