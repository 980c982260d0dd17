/*
 * Drives FFmpegManager with shell scripts that pose as ffmpeg and ffprobe, packed into ZIP
 * archives which are either laid in the bundled folder or served by a local HTTP server. A typical
 * test ships or publishes an archive, builds a manager from the fixture's settings and awaits its
 * calls. It then checks the result, the status texts, the requests the server saw and the exact
 * contents of the tool folder. Settings have to be changed before the manager is built from them.
 * The last tests use the real programs found on PATH instead.
 */
#include "services/downloader/ffmpeg_manager.h"
#include "fake_tools.h"
#include "log_capture.h"
#include "support/await.h"
#include "support/missing_program.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/test_http_server.h"
#include "support/zip_builder.h"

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

// Repeats the /site/ prefix that the fixture gives as the build site, so the two have to change
// together. The version text is served under the same path with ".ver" added.
const QByteArray kArchive = "/site/ffmpeg/builds/ffmpeg-release-essentials.zip";

// The script ignores its arguments, so it answers whatever option the manager passes. The version
// is the word after "ffmpeg version".
QByteArray fakeFfmpeg(const QByteArray& version) {
    return "#!/bin/sh\necho 'ffmpeg version " + version + " Copyright (c) 2000-2025 the FFmpeg developers'\n";
}

// Writes in capitals and to standard error, unlike fakeFfmpeg, so a pair is accepted only if the
// version is read regardless of letter case and of the stream it arrives on.
QByteArray fakeFfprobe(const QByteArray& version) {
    return "#!/bin/sh\necho 'FFPROBE VERSION " + version + " Copyright' >&2\n";
}

// Hidden entries are included so that leftovers of an install show up in the comparison. The sort
// is case-sensitive, which puts LICENSE.txt and SOURCE.txt before ffmpeg in the expected lists.
QStringList listing(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

class FFmpegManagerTest : public ::testing::Test {
protected:
    FFmpegManagerTest() : _savedPath(qgetenv("PATH")) {
        // The managed pair, as Windows keeps it.
        settings.systemTools = false;
        settings.buildSite = server.url("/site/");
        settings.bundledFolder = folders.path("install/data/tools");
        settings.versionTimeout = test_support::patient(5s);
        settings.latestTimeout = test_support::patient(2s);
        settings.requestTimeout = test_support::patient(2s);
        settings.streamIdleTimeout = test_support::patient(2s);
    }
    // PATH belongs to the whole process, so a test that changes it would otherwise affect the
    // tests that run after it.
    ~FFmpegManagerTest() override { qputenv("PATH", _savedPath); }

    QString toolFolder() const { return QDir(folders.appData()).filePath("KovraDownloader/ffmpeg"); }

    // Opening for writing empties the file first, so a second call replaces the bundled archive.
    // The file is closed when the helper returns, before a manager reads it. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    void shipBundled(const QList<test_zip::Entry>& entries) {
        const QString path = settings.bundledFolder + "/ffmpeg-linux-x64.zip";
        QDir().mkpath(settings.bundledFolder);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test_zip::build(entries).bytes);
    }

    // Both scripts print the same version, which the manager requires of a pair. The licence is a
    // third entry that is expected to be unpacked beside them.
    void shipBundledPair(const QByteArray& version) {
        shipBundled({{.name = "ffmpeg", .content = fakeFfmpeg(version)},
                     {.name = "ffprobe", .content = fakeFfprobe(version)},
                     {.name = "LICENSE.txt", .content = "GPL"}});
    }

    // The build site: a release archive with the pair among other files, and its version text.
    void publish(const QByteArray& archiveVersion, const QByteArray& versionText, QList<test_zip::Entry> extra = {}) {
        // The two fillers are stored uncompressed, because a run of one repeated byte would
        // deflate to almost nothing. At 2 MiB and 512 KiB they keep ffmpeg away from the start of
        // the archive and apart from ffprobe, so a download that takes more than the two tools is
        // visible in the requested ranges.
        QList<test_zip::Entry> entries{
            {.name = "ffmpeg-7-essentials/bin/ffplay", .content = QByteArray(2 * 1024 * 1024, 'p'), .deflate = false},
            {.name = "ffmpeg-7-essentials/bin/ffmpeg", .content = fakeFfmpeg(archiveVersion)},
            {.name = "ffmpeg-7-essentials/doc/manual.html", .content = QByteArray(512 * 1024, 'd'), .deflate = false},
            {.name = "ffmpeg-7-essentials/bin/ffprobe", .content = fakeFfprobe(archiveVersion)},
        };
        entries += extra;
        HttpResponse archive;
        archive.body = test_zip::build(entries).bytes;
        archive.acceptRanges = true;
        archive.etag = "\"release\"";
        server.serve(kArchive, archive);
        // The version text is given separately from the version the scripts print, so a test can
        // make the two disagree.
        server.serve(kArchive + ".ver", HttpResponse::text(versionText));
    }

    TempAppData folders;
    TestHttpServer server;
    FFmpegManagerSettings settings;

private:
    QByteArray _savedPath;
};

TEST_F(FFmpegManagerTest, NormalisesVersionTexts) {
    const QList<std::pair<QString, QString>> cases{{"7.1.1-essentials_build", "7.1.1"},
                                                   {"V6.0", "6.0"},
                                                   {" v2025-01-01-git-abcdef ", "2025-01-01-git-abcdef"},
                                                   {"n7.1-3-g1234", "7.1"},
                                                   {"8.0.1.2", "8.0.1"}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(FFmpegManager::normalizeVersion(text), expected) << text.toStdString();
    }
}

TEST_F(FFmpegManagerTest, FirstRunUnpacksTheInstallationArchiveOnce) {
    shipBundledPair("7.0.2-essentials_build");
    FFmpegManager manager(settings);
    QStringList statuses;
    // Both calls are started before either is awaited, so the second arrives while the first is at
    // work. The lambda has a name because a coroutine reads its captures from the lambda object,
    // which must outlive it.
    const auto both = [&]() -> QCoro::Task<std::pair<bool, bool>> {
        auto first = manager.ensureBundledBootstrapReady([&](const QString& s) { statuses.append(s); });
        auto second = manager.ensureBundledBootstrapReady([&](const QString& s) { statuses.append(s); });
        const bool a = co_await std::move(first);
        const bool b = co_await std::move(second);
        co_return std::make_pair(a, b);
    };
    EXPECT_EQ(await(both()), std::make_pair(true, true));
    // Two texts rather than four: the second call shares the first one's install and reports
    // nothing of its own.
    EXPECT_EQ(statuses, (QStringList{"Preparing bundled FFmpeg tools...", "FFmpeg 7.0.2 is ready"}));
    EXPECT_EQ(await(manager.getCurrentVersion()), QStringLiteral("7.0.2"));
    EXPECT_EQ(manager.getFFmpegPath(), toolFolder() + "/ffmpeg");
    EXPECT_EQ(test_support::readFile(toolFolder() + "/LICENSE.txt"), QByteArray("GPL"));
    EXPECT_EQ(listing(toolFolder()), (QStringList{"LICENSE.txt", "ffmpeg", "ffprobe"}));
    // The bundled archive has to be enough on its own, so the first run must not touch the
    // network.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FFmpegManagerTest, RefusesBundledPairsThatAreIncompleteOrMismatched) {
    // In order: ffprobe is absent, the versions differ (7.0 and 6.1), ffprobe exits with 3 and
    // prints no version, and ffprobe's entry name climbs out of the target folder.
    const QList<QList<test_zip::Entry>> archives{
        {{.name = "ffmpeg", .content = fakeFfmpeg("7.0")}},
        {{.name = "ffmpeg", .content = fakeFfmpeg("7.0")}, {.name = "ffprobe", .content = fakeFfprobe("6.1")}},
        {{.name = "ffmpeg", .content = fakeFfmpeg("7.0")}, {.name = "ffprobe", .content = "#!/bin/sh\nexit 3\n"}},
        {{.name = "ffmpeg", .content = fakeFfmpeg("7.0")}, {.name = "../ffprobe", .content = fakeFfprobe("7.0")}},
    };
    // Without a build site, the bundled archive is the only possible source of a pair.
    settings.buildSite = QUrl();
    for (const auto& entries : archives) {
        shipBundled(entries);
        FFmpegManager manager(settings);
        EXPECT_FALSE(await(manager.ensureBundledBootstrapReady()));
        // A refused archive must leave nothing behind, not even a hidden file or the half that was
        // good.
        EXPECT_TRUE(QDir(toolFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

TEST_F(FFmpegManagerTest, HalfAPairIsNoPair) {
    test_support::writeExecutable(toolFolder() + "/ffmpeg", fakeFfmpeg("7.0"));
    // Keeps a system ffmpeg or ffprobe from completing the pair. The scripts still run, since they
    // name /bin/sh in full and echo is built into the shell.
    qputenv("PATH", folders.path("empty-path").toUtf8());
    FFmpegManager manager(settings);
    EXPECT_EQ(manager.getFFmpegPath(), std::nullopt);
    EXPECT_EQ(await(manager.getCurrentVersion(true)), std::nullopt);
    shipBundledPair("7.1");
    // Nothing is published in this test, so the 7.1 pair can come only from the bundled archive,
    // and it has to replace the lone 7.0 ffmpeg.
    EXPECT_TRUE(await(manager.ensureFFmpegReady({}, {})));
    EXPECT_EQ(await(manager.getCurrentVersion()), QStringLiteral("7.1"));
}

TEST_F(FFmpegManagerTest, UpdatesThePairWithOnlyItsTwoEntriesFromTheBuildSite) {
    shipBundledPair("6.1");
    FFmpegManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    // Published after the 6.1 pair is in place, so what follows is an update and not a first
    // install.
    publish("7.1.1-essentials_build", "7.1.1\n");

    QStringList statuses;
    QList<double> progress;
    EXPECT_TRUE(await(manager.downloadAndInstall([&](double p) { progress.append(p); },
                                                 [&](const QString& s) { statuses.append(s); })));
    ASSERT_EQ(statuses.size(), 6);
    EXPECT_EQ(statuses[0], QStringLiteral("Checking the latest FFmpeg release..."));
    // The scripts are far smaller than 0.05 MiB, so their size is rounded to 0.0.
    EXPECT_TRUE(statuses[1].startsWith("Downloading ffmpeg (0.0 MiB total)..."));
    EXPECT_TRUE(statuses[2].startsWith("Downloading ffprobe (0.0 MiB total)..."));
    EXPECT_EQ(statuses.mid(3),
              (QStringList{"Verifying FFmpeg and FFprobe...", "Installing FFmpeg tools...", "FFmpeg 7.1.1 is ready"}));
    EXPECT_EQ(progress.first(), 0.0);
    // Equal neighbours pass this check, but a step back does not, even where the work moves from
    // one tool to the next.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.last(), 100.0);
    EXPECT_TRUE(progress.contains(92.0));

    EXPECT_EQ(await(manager.getCurrentVersion()), QStringLiteral("7.1.1"));
    EXPECT_EQ(await(manager.getLatestVersion()), QStringLiteral("7.1.1"));
    EXPECT_EQ(QString::fromUtf8(test_support::readFile(toolFolder() + "/SOURCE.txt")),
              "FFmpeg 7.1.1\nSource archive: " + server.url(QString::fromLatin1(kArchive)).toString() +
                  "\nInstalled files: ffmpeg, ffprobe\nThe updater transferred only the selected ZIP entries.\n");
    // The licence came with the bundled 6.1 archive, and the published archive has none, so an
    // update must leave the folder's other files alone.
    EXPECT_EQ(test_support::readFile(toolFolder() + "/LICENSE.txt"), QByteArray("GPL"));
    EXPECT_EQ(listing(toolFolder()), (QStringList{"LICENSE.txt", "SOURCE.txt", "ffmpeg", "ffprobe"}));

    for (const HttpRequest& request : server.requests()) {
        EXPECT_EQ(request.header("user-agent"), QByteArray("Kovra-Downloader"));
        if (request.path == kArchive) {
            // Only ranges, and never the large neighbour at the archive's start.
            EXPECT_FALSE(request.header("range").isEmpty());
            EXPECT_FALSE(request.header("range").startsWith("bytes=0-"));
        }
    }
    // The version text has its own path and is not part of this count.
    EXPECT_EQ(server.requestCount(kArchive), 6);  // tail, directory, then header and data of each tool
}

TEST_F(FFmpegManagerTest, FailedUpdatesKeepTheInstalledPair) {
    shipBundledPair("6.1");
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    // Each case breaks one thing. The first archive holds 7.0 while its version text says 7.1.1.
    // In the second everything says 7.1, but two entries could be ffmpeg. In the third the version
    // text is fine and the archive's address answers with a body that is not the requested range.
    const QList<Case> cases{
        {"the archive is older than the version text", [&] { publish("7.0", "7.1.1"); }},
        {"two ffmpeg entries",
         [&] { publish("7.1", "7.1", {{.name = "other/bin/ffmpeg", .content = fakeFfmpeg("7.1")}}); }},
        {"the archive does not honour ranges",
         [&] {
             publish("7.1", "7.1");
             HttpResponse whole;
             whole.body = "not a range";
             server.serve(kArchive, whole);
         }},
    };
    for (const Case& c : cases) {
        FFmpegManager manager(settings);
        // Also holds on later turns, when the 6.1 pair kept by the previous case is already in the
        // folder.
        ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
        c.setUp();
        server.clearRequests();
        QStringList statuses;
        EXPECT_FALSE(await(manager.downloadAndInstall({}, [&](const QString& s) { statuses.append(s); }))) << c.name;
        EXPECT_EQ(statuses.last(), QStringLiteral("FFmpeg update failed")) << c.name;
        EXPECT_EQ(await(manager.getCurrentVersion(true)), QStringLiteral("6.1")) << c.name;
        // SOURCE.txt is written by a successful update, so its absence shows that none got that
        // far. A forgotten staging or backup file would show up here too.
        EXPECT_EQ(listing(toolFolder()), (QStringList{"LICENSE.txt", "ffmpeg", "ffprobe"})) << c.name;
    }
}

// The version text only confirms which release the archive holds: without it the update goes on
// and installs the pair the archive holds, which must still run and print one version.
TEST_F(FFmpegManagerTest, AnUnreadableVersionTextInstallsThePairTheArchiveHolds) {
    shipBundledPair("6.1");
    FFmpegManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    publish("7.1", "7.1");
    // Has to follow publish, which serves a readable version text at the same path.
    server.serve(kArchive + ".ver", HttpResponse::withStatus(404));
    QStringList statuses;
    EXPECT_TRUE(await(manager.downloadAndInstall({}, [&](const QString& s) { statuses.append(s); })));
    EXPECT_EQ(statuses.last(), QStringLiteral("FFmpeg 7.1 is ready"));
    EXPECT_EQ(await(manager.getCurrentVersion()), QStringLiteral("7.1"));
    // The version text still answers 404, so this 7.1 was learned from the pair just installed.
    EXPECT_EQ(await(manager.getLatestVersion()), QStringLiteral("7.1"));

    // The second round has no version text either, so the refusal must come from the scripts
    // themselves, which print 7.2 and 7.0.
    HttpResponse mismatched;
    mismatched.body = test_zip::build({{.name = "bin/ffmpeg", .content = fakeFfmpeg("7.2")},
                                       {.name = "bin/ffprobe", .content = fakeFfprobe("7.0")}})
                          .bytes;
    mismatched.acceptRanges = true;
    server.serve(kArchive, mismatched);
    EXPECT_FALSE(await(manager.downloadAndInstall({}, {})));
    EXPECT_EQ(await(manager.getCurrentVersion(true)), QStringLiteral("7.1"));
}

TEST_F(FFmpegManagerTest, LogsInstallsAndRefusals) {
    // Created before the manager does anything, so that the refusal of the first archive is
    // captured as well.
    LogCapture log;
    shipBundled({{.name = "ffmpeg", .content = fakeFfmpeg("7.0")}, {.name = "ffprobe", .content = fakeFfprobe("6.1")}});
    FFmpegManager manager(settings);
    EXPECT_FALSE(await(manager.ensureBundledBootstrapReady()));
    shipBundledPair("6.1");
    EXPECT_TRUE(await(manager.ensureBundledBootstrapReady()));
    publish("7.1", "7.1");
    EXPECT_TRUE(await(manager.downloadAndInstall({}, {})));
    const QStringList lines = log.lines();
    // Whole lines are compared, so a changed wording fails, but their order and any further lines
    // are left open.
    for (const char* expected :
         {"Failed to install bundled FFmpeg tools | FFmpeg and FFprobe versions do not match",
          "Installed bundled FFmpeg 6.1 without a download", "Latest FFmpeg version: 7.1",
          "Validated installed FFmpeg 7.1", "Installed FFmpeg 7.1 after transferring only ffmpeg and ffprobe"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST_F(FFmpegManagerTest, APairThatFailsAfterTheMovePutsThePreviousPairBack) {
    shipBundledPair("6.1");
    FFmpegManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    // This ffmpeg answers once (in staging), then no more (after the move).
    const QByteArray marker = folders.path("answered").toUtf8();
    // The first run finds no marker, creates it and prints 7.1; every later run finds it and exits
    // with 1. The test reaches the rollback only while the manager runs ffmpeg exactly once before
    // the move. A second check in staging would refuse the pair earlier, and the test would still
    // pass.
    const QByteArray flaky = "#!/bin/sh\nif [ -f '" + marker + "' ]; then exit 1; fi\ntouch '" + marker +
                             "'\necho 'ffmpeg version 7.1 Copyright'\n";
    // Needed for the version text 7.1; the archive it serves is replaced a few lines below.
    publish("7.1", "7.1", {});
    HttpResponse archive;
    archive.body = test_zip::build({{.name = "bin/ffmpeg", .content = flaky},
                                    {.name = "bin/ffprobe", .content = fakeFfprobe("7.1")}})
                       .bytes;
    archive.acceptRanges = true;
    server.serve(kArchive, archive);
    EXPECT_FALSE(await(manager.downloadAndInstall({}, {})));
    // The whole scripts are compared, so both files must be the old ones, not merely a pair that
    // runs.
    EXPECT_EQ(test_support::readFile(toolFolder() + "/ffmpeg"), fakeFfmpeg("6.1"));
    EXPECT_EQ(test_support::readFile(toolFolder() + "/ffprobe"), fakeFfprobe("6.1"));
    EXPECT_FALSE(QFile::exists(toolFolder() + "/ffmpeg.backup"));
}

TEST_F(FFmpegManagerTest, TheLatestVersionIsCachedForAnHour) {
    // The archive holds 7.1 and the text says 7.1.1, so the expected answer shows that the text is
    // what is read.
    publish("7.1", "v7.1.1-essentials\n");
    FFmpegManager manager(settings);
    EXPECT_EQ(await(manager.getLatestVersion()), QStringLiteral("7.1.1"));
    EXPECT_EQ(await(manager.getLatestVersion()), QStringLiteral("7.1.1"));
    EXPECT_EQ(server.requestCount(kArchive + ".ver"), 1);
    server.serve(kArchive + ".ver", HttpResponse::withStatus(500));
    // Passing true goes past the cached value, so the server's error becomes visible as no
    // version. The next line shows that a failed refresh does not discard the cached 7.1.1.
    EXPECT_EQ(await(manager.getLatestVersion(true)), std::nullopt);
    EXPECT_EQ(await(manager.getLatestVersion()), QStringLiteral("7.1.1"));
    EXPECT_EQ(server.requests().last().header("user-agent"), QByteArray("Kovra-Downloader"));
}

// Inside the application data folder, which the reset removes: not a folder of its own in HOME.
TEST_F(FFmpegManagerTest, WithoutAppDataTheToolFolderFollowsTheDataLayout) {
    // Has to come before the manager is built, since the tool folder depends on this variable.
    qunsetenv("APPDATA");
    FFmpegManager manager(settings);
    EXPECT_EQ(manager.getFFmpegDirectory(), folders.path("xdg/data") + "/KovraDownloader/ffmpeg");
    EXPECT_TRUE(QFileInfo(folders.path("xdg/data") + "/KovraDownloader/ffmpeg").isDir());
    EXPECT_FALSE(QFileInfo::exists(folders.home() + "/KovraDownloader"));
}

// Keeps the fixture's folders, server and managed-pair settings, but takes the programs from the
// machine. SetUp runs after the base constructor, so its time limit replaces the one set there.
class RealFFmpegTest : public FFmpegManagerTest {
protected:
    void SetUp() override {
        // The real programs get the product's own limit, not the short one of the scripts.
        settings.versionTimeout = FFmpegManagerSettings::defaultVersionTimeout;
        ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        ffprobe = QStandardPaths::findExecutable("ffprobe");
        if (ffmpeg.isEmpty() || ffprobe.isEmpty()) {
            END_FOR_MISSING_PROGRAM("ffmpeg");
        }
    }
    QString ffmpeg;
    QString ffprobe;
};

TEST_F(RealFFmpegTest, InstallsAndReadsTheRealPairFromTheInstallationArchive) {
    shipBundled({{.name = "ffmpeg", .content = test_support::readFile(ffmpeg)},
                 {.name = "ffprobe", .content = test_support::readFile(ffprobe)}});
    FFmpegManager manager(settings);
    ASSERT_TRUE(await(manager.ensureBundledBootstrapReady()));
    const auto version = await(manager.getCurrentVersion());
    ASSERT_TRUE(version.has_value());
    // The installed release differs between machines, so only the leading major.minor form is
    // checked.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+").match(*version).hasMatch()) << version->toStdString();
}

// On Linux the system's pair serves: it is read from PATH, nothing is installed, kept or fetched
// for it, and nothing is logged as a failure.
TEST_F(RealFFmpegTest, OnLinuxTheSystemsPairServes) {
    LogCapture log;
    // Built without the fixture's settings, which turn the system tools off; this test is about
    // the defaults.
    FFmpegManager manager;
    ASSERT_TRUE(manager.usesSystemTools());
    EXPECT_TRUE(await(manager.ensureBundledBootstrapReady()));
    QStringList statuses;
    EXPECT_TRUE(await(manager.ensureFFmpegReady({}, [&](const QString& s) { statuses.append(s); })));
    const auto version = await(manager.getCurrentVersion());
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(statuses, QStringList{"FFmpeg " + *version + " is ready"});
    EXPECT_EQ(manager.getFFmpegPath(), ffmpeg);
    // There is no release to offer for a pair the system maintains, so even a forced query gives
    // no version.
    EXPECT_EQ(await(manager.getLatestVersion(true)), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(toolFolder()));
    // Entries still waiting to be written would otherwise be absent from the check below.
    AppLogger::flush();
    for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
        EXPECT_LT(entry.level(), LogLevel::warning) << entry.message().toStdString();
    }
}

}  // namespace
