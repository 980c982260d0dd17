// The yt-dlp and FFmpeg cards against a local release source and real (stand-in) tool programs:
// versions read back from the installed program, check, install, update and re-install with live
// progress, the banners, and that an older release is never offered as an update.

#include "settings_fixture.h"

#include "core/localization/app_localizations.h"
#include "core/localization/translation_tables.h"
#include "features/settings/tool_card_view_model.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;
using Tool = ToolCardViewModel::Tool;

namespace {

struct ToolNotice {
    QString message;
    QString title;
    AppNotificationKind kind;
};

class ToolCardTest : public SettingsFixture {
protected:
    std::unique_ptr<ToolCardViewModel> card(Tool tool) {
        auto made = makeToolCard(tool);
        watch(made.get());
        return made;
    }
    void watch(ToolCardViewModel* card) {
        QObject::connect(card, &ToolCardViewModel::notice,
                         [this](const QString& message, const QString& title, AppNotificationKind kind) {
                             notices.append({message, title, kind});
                         });
    }

    QList<ToolNotice> notices;
};

TEST_F(ToolCardTest, NotInstalledYtDlpInstallsFromTheChannelWithLiveProgress) {
    publishYtDlp("2025.03.10");
    auto ytDlp = card(Tool::ytDlp);
    ytDlp->loadVersionInfo();
    EXPECT_TRUE(ytDlp->checking());
    ASSERT_TRUE(waitUntil([&] { return !ytDlp->checking(); }, 10s));
    EXPECT_FALSE(ytDlp->installed());
    EXPECT_EQ(ytDlp->latestVersion(), u"2025.03.10"_s);
    EXPECT_EQ(ytDlp->channel(), u"nightly"_s);
    EXPECT_FALSE(ytDlp->updateAvailable());
    EXPECT_EQ(ytDlp->downloadTitle(), u"Download yt-dlp"_s);
    EXPECT_EQ(ytDlp->downloadSubtitle(), u"Download latest version"_s);

    // "Check for Updates" with nothing installed offers the release.
    ytDlp->checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return !ytDlp->checking(); }, 10s));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Update available: 2025.03.10"_s);
    EXPECT_EQ(notices[0].title, u"yt-dlp"_s);
    EXPECT_EQ(notices[0].kind, AppNotificationKind::success);

    QStringList statuses;
    QObject::connect(ytDlp.get(), &ToolCardViewModel::changed, [&] {
        if (statuses.isEmpty() || statuses.last() != ytDlp->status()) {
            statuses << ytDlp->status();
        }
    });
    ytDlp->downloadUpdate();
    EXPECT_TRUE(ytDlp->downloading());
    EXPECT_EQ(ytDlp->progress(), 0);
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }, 15s));
    EXPECT_EQ(notices[1].message, u"yt-dlp updated successfully!"_s);
    EXPECT_FALSE(ytDlp->downloading());
    EXPECT_EQ(ytDlp->progress(), 100);
    EXPECT_TRUE(statuses.contains(u"Verifying SHA-256..."_s)) << statuses.join(u" | "_s).toStdString();
    EXPECT_EQ(statuses.constFirst(), u"Starting download..."_s);
    // The version comes back from the installed program itself.
    ASSERT_TRUE(waitUntil([&] { return !ytDlp->checking() && ytDlp->installed(); }, 10s));
    EXPECT_EQ(ytDlp->currentVersion(), u"2025.03.10"_s);
    EXPECT_FALSE(ytDlp->updateAvailable());
    EXPECT_EQ(ytDlp->redownloadTitle(), u"Re-download yt-dlp"_s);
}

// Any release other than the installed one is an update, an older one too: after a change of the
// channel from nightly to stable, the card offers the stable release its download installs.
TEST_F(ToolCardTest, AnyOtherReleaseOfTheChannelIsOffered) {
    installYtDlp("2025.03.10.123456");
    publishYtDlp("2025.03.10.123456");
    publishYtDlp("2025.02.01", "/api/repos/yt-dlp/yt-dlp/releases/latest");
    auto ytDlp = card(Tool::ytDlp);
    ytDlp->checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return !ytDlp->checking() && !notices.isEmpty(); }, 10s));
    EXPECT_FALSE(ytDlp->updateAvailable());
    EXPECT_EQ(notices.last().message, u"yt-dlp is up to date!"_s);

    ASSERT_TRUE(await(root().ytDlpSettings()->updateSettings(
        root().ytDlpSettings()->settings().copyWith({.updateChannel = u"stable"_s}))));
    ytDlp->checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return !ytDlp->checking() && notices.size() == 2; }, 10s));
    EXPECT_EQ(ytDlp->currentVersion(), u"2025.03.10.123456"_s);
    EXPECT_EQ(ytDlp->latestVersion(), u"2025.02.01"_s);
    EXPECT_TRUE(ytDlp->updateAvailable());
    EXPECT_EQ(ytDlp->downloadTitle(), u"Download Update"_s);
    EXPECT_EQ(ytDlp->downloadSubtitle(), u"Update to 2025.02.01"_s);
    EXPECT_EQ(notices.last().message, u"Update available: 2025.02.01"_s);
}

// A check or a download that comes to nothing says so, and says why when the network is to blame,
// in the words of the application's own update row: offline (nothing listens where the release
// source is) or with a source that answers otherwise than asked (nothing published). yt-dlp's
// source is GitHub, FFmpeg's its build site. A failure of anything else (a release that cannot be
// verified) is told without a reason, which the log holds.
TEST_F(ToolCardTest, AFailedCheckOrDownloadSaysWhenTheNetworkIsToBlame) {
    const QString gitHub = u": Could not reach GitHub. Check the connection and try again."_s;
    const QString buildSite = u": Could not reach the FFmpeg download site. Check the connection and try again."_s;
    installYtDlp("2025.03.10");
    installFFmpeg("7.0.2");
    YtDlpManager offline(YtDlpManagerSettings{.githubApi = QUrl(u"http://127.0.0.1:9/"_s),
                                              .bundledFolder = _appData.path(u"install/data/tools"_s),
                                              .versionTimeout = 5s});
    FFmpegManager offlineFFmpeg(FFmpegManagerSettings{.systemTools = false,
                                                      .buildSite = QUrl(u"http://127.0.0.1:9/"_s),
                                                      .bundledFolder = _appData.path(u"install/data/tools"_s),
                                                      .versionTimeout = 5s});
    const auto offlineCard = [&](Tool tool) {
        auto made = std::make_unique<ToolCardViewModel>(tool, root().ytDlpSettings(), &offline, &offlineFFmpeg);
        watch(made.get());
        return made;
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ToolCardViewModel>()> card;
        QString checked;     // the check's banner
        QString downloaded;  // the download's banner
    };
    const QList<Case> cases{
        {"offline", [&] { return offlineCard(Tool::ytDlp); }, u"Failed to check for updates"_s + gitHub,
         u"Failed to update yt-dlp"_s + gitHub},
        {"no release published", [&] { return card(Tool::ytDlp); }, u"Failed to check for updates"_s + gitHub,
         u"Failed to update yt-dlp"_s + gitHub},
        {"a release without a digest",
         [&] {
             _server.serve(ytDlpNightlyFeed(),
                           test_support::HttpResponse::json(
                               R"({"tag_name": "2025.04.01", "assets": [{"name": "yt-dlp_linux", )"
                               R"("browser_download_url": ")" +
                               _server.url(u"/download/2025.04.01"_s).toString().toUtf8() + R"("}]})"));
             return card(Tool::ytDlp);
         },
         u"Update available: 2025.04.01"_s, u"Failed to update yt-dlp"_s},
        {"FFmpeg offline", [&] { return offlineCard(Tool::ffmpeg); }, u"Failed to check for updates"_s + buildSite,
         u"Failed to update FFmpeg"_s + buildSite},
        {"no FFmpeg build published", [&] { return card(Tool::ffmpeg); }, u"Failed to check for updates"_s + buildSite,
         u"Failed to update FFmpeg"_s + buildSite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = c.card();
        const bool ffmpeg = made->toolName() == u"ffmpeg"_s;
        notices.clear();
        made->checkForUpdates();
        ASSERT_TRUE(waitUntil([&] { return !made->checking() && !notices.isEmpty(); }, 10s));
        EXPECT_EQ(notices[0].message, c.checked);
        made->downloadUpdate();
        ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }, 15s));
        EXPECT_EQ(notices[1].message, c.downloaded);
        EXPECT_EQ(notices[1].title, ffmpeg ? u"FFmpeg needs attention"_s : u"yt-dlp needs attention"_s);
        EXPECT_EQ(notices[1].kind, AppNotificationKind::error);
        EXPECT_FALSE(made->downloading());
        EXPECT_EQ(made->currentVersion(), ffmpeg ? u"7.0.2"_s : u"2025.03.10"_s) << "the installed copy stays";
    }
}

// A download that came to nothing for the network says so, even when another call on the same
// tool has begun between the download's end and the card's telling of it: a check that starts as
// the card shows the download's last status (the one moment where something else can run between
// the two) asks the build site afresh, and its own outcome is not the card's.
TEST_F(ToolCardTest, ADownloadTellsItsOwnReasonWhileACheckOfTheToolBegins) {
    installFFmpeg("7.0.2");
    FFmpegManager offline(FFmpegManagerSettings{.systemTools = false,
                                                .buildSite = QUrl(u"http://127.0.0.1:9/"_s),
                                                .bundledFolder = _appData.path(u"install/data/tools"_s),
                                                .versionTimeout = 5s});
    auto ffmpeg = std::make_unique<ToolCardViewModel>(Tool::ffmpeg, root().ytDlpSettings(), root().services().ytDlpTool,
                                                      &offline);
    watch(ffmpeg.get());
    std::optional<QCoro::Task<std::optional<QString>>> beside;
    QObject::connect(ffmpeg.get(), &ToolCardViewModel::changed, [&] {
        if (!beside && ffmpeg->status() == u"FFmpeg update failed"_s) {
            beside.emplace(offline.getLatestVersion(true));
        }
    });
    ffmpeg->downloadUpdate();
    ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }, 15s));
    ASSERT_TRUE(beside.has_value());
    EXPECT_EQ(await(std::move(*beside)), std::nullopt);
    EXPECT_EQ(
        notices[0].message,
        u"Failed to update FFmpeg: Could not reach the FFmpeg download site. Check the connection and try again."_s);
}

TEST_F(ToolCardTest, FFmpegUpdatesThePairFromTheBuildSite) {
    installFFmpeg("7.0.2");
    publishFFmpeg("7.1.1");
    auto ffmpeg = card(Tool::ffmpeg);
    ffmpeg->loadVersionInfo();
    ASSERT_TRUE(waitUntil([&] { return !ffmpeg->checking(); }, 10s));
    EXPECT_EQ(ffmpeg->currentVersion(), u"7.0.2"_s);
    EXPECT_EQ(ffmpeg->latestVersion(), u"7.1.1"_s);
    EXPECT_TRUE(ffmpeg->updateAvailable());
    EXPECT_EQ(ffmpeg->downloadSubtitle(), u"Update to 7.1.1 (FFmpeg + FFprobe only)"_s);
    EXPECT_EQ(ffmpeg->progressTitle(), u"Downloading required FFmpeg tools"_s);

    ffmpeg->downloadUpdate();
    ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }, 30s));
    EXPECT_EQ(notices[0].message, u"FFmpeg updated successfully!"_s);
    EXPECT_EQ(notices[0].title, u"FFmpeg"_s);
    ASSERT_TRUE(waitUntil([&] { return !ffmpeg->checking() && ffmpeg->currentVersion() == u"7.1.1"_s; }, 10s));
    EXPECT_FALSE(ffmpeg->updateAvailable());
    EXPECT_EQ(ffmpeg->redownloadSubtitle(), u"Re-download FFmpeg + FFprobe only"_s);
}

// Every line a card shows while it updates its tool (the offer, the steps under the progress bar,
// the outcome) reads in every language.
TEST_F(ToolCardTest, EveryLineOfAnUpdateIsTranslated) {
    installYtDlp("2025.03.10");
    publishYtDlp("2025.04.01");
    installFFmpeg("7.0.2");
    publishFFmpeg("7.1.1");
    for (const Tool tool : {Tool::ytDlp, Tool::ffmpeg}) {
        auto made = card(tool);
        made->loadVersionInfo();
        ASSERT_TRUE(waitUntil([&] { return !made->checking(); }, 10s));
        ASSERT_TRUE(made->updateAvailable());
        QStringList lines{made->downloadSubtitle()};
        QObject::connect(made.get(), &ToolCardViewModel::changed, [&] {
            if (made->downloading() && !lines.contains(made->status())) {
                lines << made->status();
            }
        });
        notices.clear();
        made->downloadUpdate();
        ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }, 30s));
        lines << notices[0].message;
        EXPECT_GE(lines.size(), 6) << lines.join(u" | "_s).toStdString();
        for (const QString& line : lines) {
            for (int column = 0; column < 7; ++column) {
                const QString code = translation_tables::languageOf(column);
                EXPECT_NE(AppLocalizations(QLocale(code)).translate(line), line)
                    << code.toStdString() << ": " << line.toStdString();
            }
        }
    }
}

class SystemFFmpegCardTest : public ToolCardTest {
protected:
    bool systemFFmpeg() const override { return true; }
};

// The system's FFmpeg (Linux): its version from PATH, no release source asked, nothing offered.
TEST_F(SystemFFmpegCardTest, ShowsTheSystemsVersionAndOffersNoDownload) {
    auto ffmpeg = card(Tool::ffmpeg);
    EXPECT_TRUE(ffmpeg->systemTool());
    await(ffmpeg->runLoadVersionInfo());
    ASSERT_TRUE(ffmpeg->installed());
    EXPECT_EQ(ffmpeg->currentVersion(), await(_ffmpeg->getCurrentVersion()));
    await(ffmpeg->runCheckForUpdates());
    EXPECT_FALSE(ffmpeg->hasLatest());
    EXPECT_TRUE(notices.isEmpty());
    for (const test_support::HttpRequest& request : _server.requests()) {
        EXPECT_FALSE(request.path.startsWith("/site/")) << request.path.constData();
    }
    EXPECT_FALSE(card(Tool::ytDlp)->systemTool());
}

TEST_F(ToolCardTest, ACardThatHasGoneShowsNothingLater) {
    publishYtDlp("2025.03.10");
    auto ytDlp = card(Tool::ytDlp);
    ytDlp->downloadUpdate();
    ytDlp.reset();
    // The download goes on in the manager, which installs one copy at a time: once a second
    // install has ended, the card's has ended too. Its end is told to nobody and touches nothing
    // of the card; a card that went on would read its freed self, which fails the sanitizer run.
    EXPECT_TRUE(await(root().services().ytDlpTool->downloadAndInstall(u"nightly"_s, {}, {}), 15s));
    const QString managed = QDir(_appData.appData()).filePath(u"KovraDownloader/yt-dlp"_s);
    EXPECT_TRUE(QFile::exists(managed) && !QFile::exists(managed + u".backup"_s));
}

}  // namespace
