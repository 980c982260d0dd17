#include "services/downloader/yt_dlp_manager.h"
#include "fake_tools.h"
#include "log_capture.h"
#include "services/downloader/executable_swap.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/missing_program.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test_support::await;
using test_support::HttpRequest;
using test_support::HttpResponse;
using test_support::TestHttpServer;

namespace {

const QString kStableFeed = QStringLiteral("/api/repos/yt-dlp/yt-dlp/releases/latest");
const QString kNightlyFeed = QStringLiteral("/api/repos/yt-dlp/yt-dlp-nightly-builds/releases/latest");
const QString kMasterFeed = QStringLiteral("/api/repos/yt-dlp/yt-dlp-master-builds/releases/latest");

class YtDlpManagerTest : public ::testing::Test {
protected:
    YtDlpManagerTest() {
        settings.githubApi = server.url("/api");
        settings.bundledFolder = folders.path("install/data/tools");
        settings.versionTimeout = test_support::patient(30s);
        settings.feedTimeout = test_support::patient(2s);
        settings.downloadHeadTimeout = test_support::patient(2s);
        settings.downloadIdleTimeout = test_support::patient(2s);
    }

    QString managedPath() const { return QDir(folders.appData()).filePath("KovraDownloader/yt-dlp"); }

    void installBundled(const QByteArray& version) {
        test_support::writeExecutable(settings.bundledFolder + "/yt-dlp", fake_tools::printingScript(version));
    }

    // A feed offering `tag` whose asset is a script printing `version`.
    void publish(const QString& feedPath, const QByteArray& tag, const QByteArray& version,
                 std::optional<QByteArray> digest = {}) {
        const QByteArray program = fake_tools::printingScript(version);
        HttpResponse asset;
        asset.body = program;
        server.serve("/download/" + tag, asset);
        const QByteArray digestValue = digest.value_or("sha256:" + fake_tools::sha256Hex(program).toLatin1());
        const QByteArray digestJson = digestValue.isEmpty() ? QByteArray() : ", \"digest\": \"" + digestValue + "\"";
        server.serve(feedPath.toUtf8(), HttpResponse::json("{\"tag_name\": \" " + tag +
                                                           " \", \"assets\": [42, {\"name\": \"yt-dlp.exe\"}, "
                                                           "{\"name\": \"yt-dlp_linux\", \"browser_download_url\": \"" +
                                                           server.url("/download/" + tag).toString().toUtf8() + "\"" +
                                                           digestJson + "}]}"));
    }

    TempAppData folders;
    TestHttpServer server;
    YtDlpManagerSettings settings;
};

TEST_F(YtDlpManagerTest, FirstRunInstallsTheBundledCopyOnceWithoutNetwork) {
    installBundled("2025.01.15");
    YtDlpManager manager(settings);
    int announcements = 0;
    const auto status = [&](const QString& text) {
        EXPECT_EQ(text, QStringLiteral("Using the bundled offline yt-dlp..."));
        ++announcements;
    };
    const auto both = [&]() -> QCoro::Task<std::pair<bool, bool>> {
        auto first = manager.ensureBundledBootstrapReady(status);
        auto second = manager.ensureBundledBootstrapReady(status);
        const bool a = co_await std::move(first);
        const bool b = co_await std::move(second);
        co_return std::make_pair(a, b);
    };
    EXPECT_EQ(await(both()), std::make_pair(true, true));
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(await(manager.getCurrentVersion()), QStringLiteral("2025.01.15"));
    EXPECT_EQ(manager.getYtDlpPath(), managedPath());
    EXPECT_FALSE(QFile::exists(managedPath() + ".bootstrap"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(YtDlpManagerTest, AMissingBundledCopyFallsBackToTheFeed) {
    YtDlpManager manager(settings);
    EXPECT_FALSE(await(manager.ensureBundledBootstrapReady()));
    publish(kStableFeed, "2025.02.01", "2025.02.01");
    EXPECT_TRUE(await(manager.ensureYtDlpReady("stable", {}, {})));
    EXPECT_EQ(await(manager.getCurrentVersion()), QStringLiteral("2025.02.01"));
}

TEST_F(YtDlpManagerTest, DownloadsVerifiesAndSwapsInTheChannelsRelease) {
    installBundled("2025.01.15");
    YtDlpManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    // A leftover of an interrupted run is not reused.
    test_support::writeExecutable(managedPath() + ".download", "stale");
    test_support::writeExecutable(managedPath() + ".backup", "stale");
    const QByteArray program = fake_tools::printingScript("2025.03.09");
    publish(kMasterFeed, "2025.03.09", "2025.03.09", "sha256:" + fake_tools::sha256Hex(program).toUpper().toLatin1());

    QStringList statuses;
    QList<double> progress;
    EXPECT_TRUE(await(manager.downloadAndInstall(
        "master", [&](double p) { progress.append(p); }, [&](const QString& s) { statuses.append(s); })));
    EXPECT_EQ(statuses, (QStringList{"Checking the master channel...", "Downloading yt-dlp 2025.03.09...",
                                     "Verifying SHA-256...", "yt-dlp 2025.03.09 is ready"}));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 100.0);
    EXPECT_EQ(test_support::readFile(managedPath()), program);
    EXPECT_FALSE(QFile::exists(managedPath() + ".download"));
    EXPECT_FALSE(QFile::exists(managedPath() + ".backup"));

    for (const HttpRequest& request : server.requests()) {
        EXPECT_EQ(request.header("accept"), QByteArray("application/vnd.github+json"));
        EXPECT_EQ(request.header("x-github-api-version"), QByteArray("2022-11-28"));
        EXPECT_EQ(request.header("user-agent"), QByteArray("Kovra-Downloader"));
    }
}

TEST_F(YtDlpManagerTest, ChannelsChooseTheirFeedAndUnknownNamesMeanNightly) {
    publish(kStableFeed, "s1", "s1");
    publish(kNightlyFeed, "n1", "n1");
    publish(kMasterFeed, "m1", "m1");
    YtDlpManager manager(settings);
    const QList<std::pair<QString, QString>> cases{{"stable", "s1"}, {"nightly", "n1"}, {"master", "m1"},
                                                   {"beta", "n1"},   {"Stable", "n1"},  {"", "n1"}};
    for (const auto& [channel, tag] : cases) {
        EXPECT_EQ(await(manager.getLatestVersion(channel, true)), tag) << channel.toStdString();
    }
    QStringList statuses;
    await(manager.downloadAndInstall("beta", {}, [&](const QString& s) { statuses.append(s); }));
    EXPECT_EQ(statuses.first(), QStringLiteral("Checking the nightly channel..."));
}

TEST_F(YtDlpManagerTest, ReleasesAreCachedForAnHourPerChannel) {
    publish(kStableFeed, "s1", "s1");
    publish(kNightlyFeed, "n1", "n1");
    YtDlpManager manager(settings);
    EXPECT_EQ(await(manager.getLatestVersion("stable")), QStringLiteral("s1"));
    EXPECT_EQ(await(manager.getLatestVersion("stable")), QStringLiteral("s1"));
    EXPECT_EQ(server.requestCount(kStableFeed.toUtf8()), 1);
    EXPECT_EQ(await(manager.getLatestVersion("beta")), QStringLiteral("n1"));
    EXPECT_EQ(await(manager.getLatestVersion("nightly")), QStringLiteral("n1"));
    EXPECT_EQ(server.requestCount(kNightlyFeed.toUtf8()), 1);
    publish(kStableFeed, "s2", "s2");
    EXPECT_EQ(await(manager.getLatestVersion("stable", true)), QStringLiteral("s2"));
    // A failed read keeps the older entry.
    server.serve(kStableFeed.toUtf8(), HttpResponse::withStatus(503));
    EXPECT_EQ(await(manager.getLatestVersion("stable", true)), std::nullopt);
    EXPECT_EQ(await(manager.getLatestVersion("stable")), QStringLiteral("s2"));
}

TEST_F(YtDlpManagerTest, BadFeedsAnswerNoRelease) {
    settings.feedTimeout = 300ms;
    YtDlpManager manager(settings);
    const QList<QByteArray> bodies{
        "not json",
        "{\"tag_name\": \"x\", \"assets\": [{\"name\": \"other\"}]}",
        "{\"tag_name\": \"\", \"assets\": [{\"name\": \"yt-dlp_linux\", \"browser_download_url\": \"http://x\"}]}",
        "{\"tag_name\": \"x\", \"assets\": [{\"name\": \"yt-dlp_linux\"}]}",
    };
    for (const QByteArray& body : bodies) {
        server.serve(kStableFeed.toUtf8(), HttpResponse::json(body));
        EXPECT_EQ(await(manager.getLatestVersion("stable", true)), std::nullopt) << body.data();
    }
    HttpResponse slow = HttpResponse::json("{}");
    slow.delayBeforeHeadMs = 1000;
    server.serve(kStableFeed.toUtf8(), slow);
    EXPECT_EQ(await(manager.getLatestVersion("stable", true)), std::nullopt);
}

TEST_F(YtDlpManagerTest, UnverifiableOrCorruptDownloadsLeaveTheInstalledCopy) {
    installBundled("2025.01.15");
    YtDlpManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    const QByteArray installed = test_support::readFile(managedPath());
    const QList<QByteArray> digests{
        "sha256:" + QByteArray(64, '0'),   // does not match
        "",                                // none published
        "sha512:" + QByteArray(128, 'a'),  // another algorithm
        "sha256:abc",                      // not a SHA-256 digest
    };
    for (const QByteArray& digest : digests) {
        publish(kStableFeed, "2025.09.09", "2025.09.09", digest);
        QStringList statuses;
        EXPECT_FALSE(await(manager.downloadAndInstall("stable", {}, [&](const QString& s) { statuses.append(s); })))
            << digest.data();
        EXPECT_EQ(statuses.last(), QStringLiteral("yt-dlp update failed"));
        EXPECT_EQ(test_support::readFile(managedPath()), installed);
        EXPECT_FALSE(QFile::exists(managedPath() + ".download"));
    }
    EXPECT_EQ(server.requestCount("/download/2025.09.09"), 1);  // only the checkable one was fetched
}

TEST_F(YtDlpManagerTest, LogsWhatItInstallsAndWhyItCouldNot) {
    LogCapture log;
    YtDlpManager manager(settings);
    EXPECT_FALSE(await(manager.ensureBundledBootstrapReady()));
    server.serve(kNightlyFeed.toUtf8(), HttpResponse::withStatus(503));
    EXPECT_FALSE(await(manager.downloadAndInstall("beta", {}, {})));
    publish(kStableFeed, "2025.07.07", "2025.07.07");
    EXPECT_TRUE(await(manager.downloadAndInstall("stable", {}, {})));
    const QStringList lines = log.lines();
    const auto has = [&](const QString& start) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
    };
    EXPECT_TRUE(has("Could not install bundled yt-dlp | The bundled yt-dlp executable is missing, path = '"));
    EXPECT_TRUE(has("Could not query the nightly yt-dlp channel: GitHub returned HTTP 503"));
    EXPECT_TRUE(has("Could not install yt-dlp | Release information is unavailable"));
    EXPECT_TRUE(has("Installed yt-dlp 2025.07.07 from stable"));
}

TEST_F(YtDlpManagerTest, ReadinessComparesTheInstalledVersionWithTheChannel) {
    installBundled("2025.01.15");
    YtDlpManager manager(settings);
    QList<double> progress;
    QStringList statuses;
    const auto onProgress = [&](double p) { progress.append(p); };
    const auto onStatus = [&](const QString& s) { statuses.append(s); };

    publish(kStableFeed, "2025.01.15", "2025.01.15");
    EXPECT_TRUE(await(manager.ensureYtDlpReady("stable", onProgress, onStatus)));
    EXPECT_EQ(statuses.last(), QStringLiteral("yt-dlp 2025.01.15 is ready"));
    EXPECT_EQ(progress, QList<double>{100.0});
    EXPECT_EQ(server.requestCount("/download/2025.01.15"), 0);

    // An older tag is a difference too: the channel's release replaces the installed one.
    publish(kNightlyFeed, "2024.12.01", "2024.12.01");
    EXPECT_TRUE(await(manager.ensureYtDlpReady("nightly", onProgress, onStatus)));
    EXPECT_EQ(await(manager.getCurrentVersion()), QStringLiteral("2024.12.01"));

    // Without the feed the installed copy stays in use.
    server.serve(kMasterFeed.toUtf8(), HttpResponse::withStatus(500));
    EXPECT_TRUE(await(manager.ensureYtDlpReady("master", onProgress, onStatus)));
    EXPECT_EQ(statuses.last(), QStringLiteral("yt-dlp 2024.12.01 is ready"));
}

// A failed read of the feed changes nothing: each readiness check before an inspection reads the
// feed again (keeping the installed copy while it fails), and the first read that goes through
// is taken and cached.
TEST_F(YtDlpManagerTest, AFailedFeedReadChangesNothing) {
    installBundled("2025.01.15");
    YtDlpManager manager(settings);
    server.serve(kStableFeed.toUtf8(), HttpResponse::withStatus(503));

    EXPECT_TRUE(await(manager.ensureYtDlpReady("stable", {}, {})));
    EXPECT_TRUE(await(manager.ensureYtDlpReady("stable", {}, {})));
    EXPECT_EQ(server.requestCount(kStableFeed.toUtf8()), 2);

    publish(kStableFeed, "2025.02.02", "2025.02.02");
    EXPECT_EQ(await(manager.getLatestVersion("stable")), QStringLiteral("2025.02.02"));
    EXPECT_EQ(await(manager.getLatestVersion("stable")), QStringLiteral("2025.02.02"));
    EXPECT_EQ(server.requestCount(kStableFeed.toUtf8()), 3);
}

TEST_F(YtDlpManagerTest, AStalledDownloadEndsAfterTheIdleLimit) {
    installBundled("2025.01.15");
    settings.downloadIdleTimeout = 300ms;
    YtDlpManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    publish(kStableFeed, "2025.05.05", "2025.05.05");
    HttpResponse stalled;
    stalled.body = fake_tools::printingScript("2025.05.05");
    stalled.sendBodyBytes = 5;
    stalled.hangAfterBody = true;
    server.serve("/download/2025.05.05", stalled);
    EXPECT_FALSE(await(manager.downloadAndInstall("stable", {}, {}), 10s));
    EXPECT_FALSE(QFile::exists(managedPath() + ".download"));
    EXPECT_EQ(await(manager.getCurrentVersion()), QStringLiteral("2025.01.15"));
}

TEST_F(YtDlpManagerTest, TwoInstallsRunOneAfterTheOther) {
    installBundled("2025.01.15");
    YtDlpManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    publish(kStableFeed, "2025.06.06", "2025.06.06");
    HttpResponse slow;
    slow.body = fake_tools::printingScript("2025.06.06");
    slow.chunkDelayMs = 20;
    slow.chunkSize = 8;
    server.serve("/download/2025.06.06", slow);
    QStringList log;
    const auto run = [&](QString name) {
        return manager.downloadAndInstall("stable", {},
                                          [&log, name](const QString& s) { log.append(name + ": " + s); });
    };
    const auto both = [&]() -> QCoro::Task<std::pair<bool, bool>> {
        auto first = run("A");
        auto second = run("B");
        const bool a = co_await std::move(first);
        const bool b = co_await std::move(second);
        co_return std::make_pair(a, b);
    };
    EXPECT_EQ(await(both()), std::make_pair(true, true));
    const qsizetype aReady = log.indexOf("A: yt-dlp 2025.06.06 is ready");
    const qsizetype bStart = log.indexOf("B: Checking the stable channel...");
    ASSERT_GE(aReady, 0);
    EXPECT_GT(bStart, aReady);
}

// Every inspection prepares yt-dlp again, and asking a Python program its version takes seconds on
// a busy machine: an executable that has not changed is asked once.
TEST_F(YtDlpManagerTest, AnUnchangedExecutableIsAskedItsVersionOnce) {
    const QString runs = folders.path("runs");
    const auto counting = [&](const QByteArray& version) {
        return "#!/bin/sh\necho run >> '" + runs.toUtf8() + "'\necho " + version + "\n";
    };
    test_support::writeExecutable(settings.bundledFolder + "/yt-dlp", counting("2025.01.15"));
    YtDlpManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    EXPECT_EQ(await(manager.getCurrentVersion(true)), QStringLiteral("2025.01.15"));
    EXPECT_EQ(await(manager.getCurrentVersion(true)), QStringLiteral("2025.01.15"));
    EXPECT_EQ(test_support::readFile(runs).count("run"), 1);

    // Another executable in its place is asked again.
    test_support::writeExecutable(managedPath(), counting("2025.02.01.1"));
    EXPECT_EQ(await(manager.getCurrentVersion(true)), QStringLiteral("2025.02.01.1"));
    EXPECT_EQ(test_support::readFile(runs).count("run"), 2);
}

TEST_F(YtDlpManagerTest, AHungVersionReadIsKilled) {
    const QString pidFile = folders.path("pid");
    test_support::writeExecutable(settings.bundledFolder + "/yt-dlp",
                                  "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 30\n");
    settings.versionTimeout = 300ms;
    YtDlpManager manager(settings);
    EXPECT_FALSE(await(manager.ensureBundledBootstrapReady(), 10s));
    const qint64 pid = test_support::readFile(pidFile).trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(fake_tools::processRuns(pid));
}

TEST_F(YtDlpManagerTest, WithoutAnAppDataFolderOnlyThePathGettersFail) {
    YtDlpManager manager(settings);
    for (const char* name : {"APPDATA", "XDG_DATA_HOME", "HOME"}) {
        qunsetenv(name);
    }
    EXPECT_EQ(await(manager.getCurrentVersion(true)), std::nullopt);
    try {
        manager.getYtDlpPath();
        FAIL() << "the path getter must fail";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "APPDATA is not available");
    }
}

TEST_F(YtDlpManagerTest, ReadsTheVersionOfTheRealYtDlp) {
    const QString real = QStandardPaths::findExecutable("yt-dlp");
    if (real.isEmpty()) {
        END_FOR_MISSING_PROGRAM("yt-dlp");
    }
    QDir().mkpath(settings.bundledFolder);
    ASSERT_TRUE(QFile::copy(real, settings.bundledFolder + "/yt-dlp"));
    YtDlpManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    const auto version = await(manager.getCurrentVersion());
    ASSERT_TRUE(version.has_value());
    EXPECT_TRUE(QRegularExpression("^\\d{4}\\.\\d{2}\\.\\d{2}").match(*version).hasMatch()) << version->toStdString();
}

TEST(ExecutableSwapTest, RestoresThePreviousExecutableWhenTheNewOneCannotBeMovedIn) {
    TempAppData folders;
    const QString target = folders.path("tool");
    test_support::writeExecutable(target, "old");
    EXPECT_THROW(ExecutableSwap::replace(folders.path("missing"), target), FileSystemError);
    EXPECT_EQ(test_support::readFile(target), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(target + ".backup"));

    test_support::writeExecutable(folders.path("new"), "new");
    ExecutableSwap::replace(folders.path("new"), target);
    EXPECT_EQ(test_support::readFile(target), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(target + ".backup"));
}

}  // namespace
