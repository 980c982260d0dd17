/*
 * Takes the updater through its three steps against a local HTTP server and temporary folders.
 * checkForUpdate() turns the release feed into an optional release, download() turns a release
 * into the path of a verified package, and install() hands that path to a copy of the installer
 * and ends the process. Most tests enter at one step with hand-made input, so a failure points to
 * that step. Limits are changed in the shared settings before the service meant to use them is
 * constructed. Process exits are caught by a handler and recorded as codes.
 */
#include "services/updater/app_update_service.h"
#include "services/lifecycle/process_exit.h"
#include "services/updater/app_version.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/test_http_server.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test_support::await;
using test_support::HttpRequest;
using test_support::HttpResponse;
using test_support::TestHttpServer;

namespace {

// Both paths are used twice, as the route the server answers and in the URL the service is given,
// so the two sides cannot drift apart.
const QByteArray kFeed = "/repos/kovra/tavrane/releases/latest";
const QByteArray kPackage = "/download/Tavrane-Linux-x64.zip";

class AppUpdateServiceTest : public ::testing::Test {
protected:
    AppUpdateServiceTest() {
        settings.feedUrl = server.url(QString::fromLatin1(kFeed));
        settings.runningVersion = "1.2.4+124";
        settings.executablePath = folders.path("install/Tavrane");
        // The tests about time limits replace one of these with 200 ms.
        settings.feedTimeout = test_support::patient(2s);
        settings.downloadHeadTimeout = test_support::patient(2s);
        settings.downloadIdleTimeout = test_support::patient(2s);
        settings.exitDelay = 10ms;
        _previousExit = ProcessExit::setHandler([this](int code) { exitCodes.append(code); });
    }
    // The handler captures this fixture, so leaving it installed would let a later exit write into
    // a destroyed list.
    ~AppUpdateServiceTest() override { ProcessExit::setHandler(_previousExit); }

    // The asset text is pasted between the brackets as it is: several assets are joined by commas,
    // and an empty text gives an empty list.
    void publish(const QByteArray& tag, const QByteArray& assetJson) {
        server.serve(kFeed, HttpResponse::json("{\"tag_name\": \"" + tag + "\", \"assets\": [" + assetJson + "]}"));
    }

    // The last argument is raw JSON that follows the digest and must bring its own leading comma;
    // an empty one leaves the size out.
    QByteArray packageAsset(const QByteArray& digest, const QByteArray& extra = ", \"size\": 7") {
        return "{\"name\": \"Tavrane-Linux-x64.zip\", \"browser_download_url\": \"" +
               server.url(QString::fromLatin1(kPackage)).toString().toUtf8() + "\", \"digest\": \"" + digest + "\"" +
               extra + "}";
    }

    // Builds a release by hand so that download() can be tested without the feed. The version
    // stays 1.2.5 whatever the tag, and the download folder is named after the tag. An empty
    // sha256 means the release came without a usable digest.
    AppRelease release(const QByteArray& content, std::optional<QString> sha256, QString tag = "v1.2.5") {
        return AppRelease{.version = "1.2.5",
                          .tag = tag,
                          .assetName = "Tavrane-Linux-x64.zip",
                          .downloadUrl = server.url(QString::fromLatin1(kPackage)).toString(),
                          .size = content.size(),
                          .sha256 = std::move(sha256)};
    }

    // Lower-case hex without a prefix, the form in which checkForUpdate() hands on a digest.
    static QString sha256(const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    // Where packages go as long as the folder under the shared temporary name can be used; a test
    // below covers the other place.
    QString updatesFolder() const { return folders.path("tmp/Tavrane/updates"); }

    // Declared before the server and the settings, so it is destroyed after them.
    TempAppData folders;
    TestHttpServer server;
    AppUpdateSettings settings;
    QList<int> exitCodes;

private:
    ProcessExit::Handler _previousExit;
};

TEST(AppVersionTest, ComparesFourNumbersIgnoringSuffixes) {
    const QList<std::tuple<QString, QString, bool>> cases{
        {"1.2.5", "1.2.4", true},      {"1.2.4", "1.2.4", false}, {"1.3.0-beta.1", "1.2.4", true},
        {"1.2.4.1", "1.2.4", true},    {"1.2", "1.2.4", false},   {"1.2.4+999", "1.2.4", false},
        {"1.2.4.0.9", "1.2.4", false}, {"2.x.1", "1.9.9", true},  {"", "1.2.4", false},
        {"10.0.0", "9.99.99", true},
    };
    for (const auto& [candidate, current, newer] : cases) {
        EXPECT_EQ(AppVersion::isNewer(candidate, current), newer) << candidate.toStdString();
    }
    // The part that is no number reads as 0 and keeps its place, so the 1 after it stays third.
    EXPECT_EQ(AppVersion::numeric("2.x.1-rc"), (std::array<qint64, 4>{2, 0, 1, 0}));
}

TEST_F(AppUpdateServiceTest, OffersOnlyNewerReleasesWithTheirPackage) {
    AppUpdateService service(settings);
    EXPECT_EQ(await(service.currentVersion()), QStringLiteral("1.2.4"));

    // The tag has spaces around it, the digest is in upper case and another asset comes first. The
    // checks below expect the tag trimmed, the digest in lower case without its prefix, and the
    // package found by name, not by position.
    publish(" v1.2.5 ", "{\"name\": \"other.zip\"}, " + packageAsset("sha256:ABCDEF", ", \"size\": 1234"));
    const auto found = await(service.checkForUpdate());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->version, QStringLiteral("1.2.5"));
    EXPECT_EQ(found->tag, QStringLiteral("v1.2.5"));
    EXPECT_EQ(found->assetName, QStringLiteral("Tavrane-Linux-x64.zip"));
    EXPECT_EQ(found->size, 1234);
    EXPECT_EQ(found->sha256, QStringLiteral("abcdef"));
    const HttpRequest request = server.requests().last();
    EXPECT_EQ(request.header("accept"), QByteArray("application/vnd.github+json"));
    EXPECT_EQ(request.header("x-github-api-version"), QByteArray("2022-11-28"));
    EXPECT_EQ(request.header("user-agent"), QByteArray("Tavrane-app-updater"));

    for (const QByteArray tag : {"1.2.4", "v1.2", "1.2.4+200"}) {
        publish(tag, "");  // no package needed when nothing is newer
        EXPECT_EQ(await(service.checkForUpdate()), std::nullopt) << tag.data();
    }
    // A digest of another kind is treated as none and a missing size as 0, and the release is
    // still offered. The refusal comes later, in download(), which does not accept a release
    // without a digest.
    publish("1.3.0-beta.1", packageAsset("md5:1", ""));
    const auto beta = await(service.checkForUpdate());
    ASSERT_TRUE(beta.has_value());
    EXPECT_EQ(beta->sha256, std::nullopt);
    EXPECT_EQ(beta->size, 0);
}

TEST_F(AppUpdateServiceTest, FailsOnBadFeeds) {
    AppUpdateService service(settings);
    // The release is newer but holds only another platform's package, which is an error and not
    // the same answer as no update.
    publish("v9.0.0", "{\"name\": \"Tavrane-Windows-x64.zip\"}");
    try {
        await(service.checkForUpdate());
        FAIL() << "a newer release without this platform's package must fail";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "Tavrane-Linux-x64.zip is missing from release v9.0.0.");
    }
    server.serve(kFeed, HttpResponse::withStatus(502));
    try {
        await(service.checkForUpdate());
        FAIL() << "a failed status must fail";
    } catch (const HttpError& error) {
        EXPECT_STREQ(error.what(), "GitHub release check failed (502).");
    }
    // Wrong in turn: the root, the tag, the size and the download address. The last two use v2.0
    // because assets are not needed for a release that is not newer, and the bad field might then
    // go unnoticed.
    for (const QByteArray& body :
         {QByteArray("[]"), QByteArray("{\"tag_name\": 125}"),
          "{\"tag_name\": \"v2.0\", \"assets\": [" + packageAsset("sha256:aa", ", \"size\": \"7\"") + "]}",
          QByteArray("{\"tag_name\": \"v2.0\", \"assets\": [{\"name\": \"Tavrane-Linux-x64.zip\", "
                     "\"browser_download_url\": 5}]}")}) {
        server.serve(kFeed, HttpResponse::json(body));
        EXPECT_THROW(await(service.checkForUpdate()), FormatError) << body.data();
    }
    server.serve(kFeed, [] {
        HttpResponse silent = HttpResponse::json("{}");
        silent.delayBeforeHeadMs = 1000;
        return silent;
    }());
    // The head is due after 1000 ms, so the 200 ms run out first. A new service is built to take
    // the changed limit.
    settings.feedTimeout = 200ms;
    EXPECT_THROW(await(AppUpdateService(settings).checkForUpdate()), TimeoutError);
}

TEST_F(AppUpdateServiceTest, DownloadsThroughAPartFileWithProgressAndDigest) {
    const QByteArray content = QByteArray(300000, 'z');
    // 300,000 bytes in pieces of 50,000 make six, slowed down so that progress is reported along
    // the way and not only at the end.
    HttpResponse package;
    package.body = content;
    package.chunkDelayMs = 1;
    package.chunkSize = 50000;
    server.serve(kPackage, package);
    // Leaves an empty part file, as an interrupted download might, which must neither stop the new
    // one nor end up in the package.
    QDir().mkpath(updatesFolder() + "/v1.2.5");
    QFile(updatesFolder() + "/v1.2.5/Tavrane-Linux-x64.zip.part").open(QIODevice::WriteOnly);

    AppUpdateService service(settings);
    QList<double> progress;
    const QString path =
        await(service.download(release(content, sha256(content)), [&](double p) { progress.append(p); }));
    EXPECT_EQ(path, updatesFolder() + "/v1.2.5/Tavrane-Linux-x64.zip");
    EXPECT_EQ(test_support::readFile(path), content);
    EXPECT_FALSE(QFile::exists(path + ".part"));
    ASSERT_GE(progress.size(), 2);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.last(), 1.0);
    const HttpRequest request = server.requests().last();
    EXPECT_EQ(request.header("user-agent"), QByteArray("Tavrane-app-updater"));
    // This header belongs to the feed request; the package request goes without it.
    EXPECT_TRUE(request.header("x-github-api-version").isEmpty());
}

TEST_F(AppUpdateServiceTest, WithoutALengthProgressWaitsForTheEnd) {
    const QByteArray content = QByteArray(200000, 'q');
    HttpResponse package;
    package.body = content;
    package.omitContentLength = true;
    package.chunkDelayMs = 1;
    server.serve(kPackage, package);
    // With no length in the reply and a size of 0 in the release there is no total to measure
    // against, so the only report is the final 1.0.
    AppRelease unsized = release(content, sha256(content));
    unsized.size = 0;
    QList<double> progress;
    await(AppUpdateService(settings).download(unsized, [&](double p) { progress.append(p); }));
    EXPECT_EQ(progress, QList<double>{1.0});
}

TEST_F(AppUpdateServiceTest, RefusesPackagesThatCannotBeVerified) {
    const QByteArray content = "package";
    HttpResponse package;
    package.body = content;
    server.serve(kPackage, package);
    AppUpdateService service(settings);
    const QString target = updatesFolder() + "/v1.2.5/Tavrane-Linux-x64.zip";

    try {
        await(service.download(release(content, QString(64, '0')), {}));
        FAIL() << "a wrong digest must fail";
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), "The downloaded update failed its SHA-256 integrity check.");
    }
    // After a failed check neither the part file nor the final name may remain, or the rejected
    // bytes could be taken for a finished package.
    EXPECT_FALSE(QFile::exists(target + ".part"));
    EXPECT_FALSE(QFile::exists(target));

    // Emptied so that the check below proves the release without a digest is refused before the
    // server is contacted.
    server.clearRequests();
    EXPECT_THROW(await(service.download(release(content, std::nullopt), {})), StateError);
    EXPECT_TRUE(server.requests().isEmpty());

    server.serve(kPackage, HttpResponse::withStatus(404));
    try {
        // The digest is right this time, so the failure comes from the status alone.
        await(service.download(release(content, sha256(content)), {}));
        FAIL() << "a failed status must fail";
    } catch (const HttpError& error) {
        EXPECT_STREQ(error.what(), "Update download failed (404).");
    }
}

TEST_F(AppUpdateServiceTest, AStalledDownloadEndsAfterTheIdleLimit) {
    // The head and 1,000 of the 100,000 bytes arrive before the server falls silent, so it is the
    // idle limit that has to end the download, not the one for the head.
    HttpResponse package;
    package.body = QByteArray(100000, 's');
    package.sendBodyBytes = 1000;
    package.hangAfterBody = true;
    server.serve(kPackage, package);
    settings.downloadIdleTimeout = 200ms;
    EXPECT_THROW(await(AppUpdateService(settings).download(release(package.body, sha256(package.body)), {}), 10s),
                 TimeoutError);
}

TEST_F(AppUpdateServiceTest, ReleaseTagsBecomeSafeFolderNames) {
    // Slashes, backslashes and colons become underscores, so a tag stays one folder name. Dots are
    // kept, but a bare ".." gets an underscore in front and an empty tag becomes "_", since
    // neither could name a folder of its own.
    const QList<std::pair<QString, QString>> cases{
        {"v1.2.5", "v1.2.5"}, {"../../evil", ".._.._evil"}, {"..", "_.."}, {"", "_"}, {"a/b\\c:d", "a_b_c_d"}};
    for (const auto& [tag, folder] : cases) {
        EXPECT_EQ(AppUpdateService::safeFolderName(tag), folder) << tag.toStdString();
    }
    const QByteArray content = "package";
    HttpResponse package;
    package.body = content;
    server.serve(kPackage, package);
    // Shows that download() applies the rule: the tag "../../x" still ends up directly below the
    // updates folder.
    const QString path = await(AppUpdateService(settings).download(release(content, sha256(content), "../../x"), {}));
    EXPECT_EQ(path, updatesFolder() + "/.._.._x/Tavrane-Linux-x64.zip");
}

TEST_F(AppUpdateServiceTest, InstallStartsACopyOfTheInstallerAndEndsTheProcess) {
    const QString record = folders.path("installer-arguments");
    // Stands in for the installer: it writes its own path and its arguments, one to a line. They
    // go to a temporary name that is then moved, so once the record exists it is complete.
    test_support::writeExecutable(folders.path("install/updater"),
                                  "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record.toUtf8() + ".tmp'\nmv '" +
                                      record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n");
    const QString package = folders.path("tmp/Tavrane/updates/v1.2.5/Tavrane-Linux-x64.zip");
    test_support::writeFile(package, "package");
    AppUpdateService service(settings);
    EXPECT_TRUE(await(service.install(package)));
    EXPECT_EQ(exitCodes, QList<int>{0});
    // The installer runs as a process of its own and may still be at work when install() has
    // answered.
    ASSERT_TRUE(test_support::waitUntil([&] { return QFile::exists(record); }, 5s));
    const QStringList lines = QString::fromUtf8(test_support::readFile(record)).split('\n', Qt::SkipEmptyParts);
    // The script's own path and five options with a value each.
    ASSERT_EQ(lines.size(), 11);
    // The first line is the path the script was started by, so it shows that the copy ran and not
    // the installer in the program folder.
    EXPECT_TRUE(QFileInfo(lines[0]).fileName().startsWith("updater-launcher-")) << lines[0].toStdString();
    EXPECT_EQ(QFileInfo(lines[0]).absolutePath(), folders.path("tmp/Tavrane"));
    // The installer checks its own copy of the package against the digest before unpacking it.
    EXPECT_EQ(lines.mid(1),
              (QStringList{"--package", package, "--sha256", sha256("package"), "--target", folders.path("install"),
                           "--pid", QString::number(QCoreApplication::applicationPid()), "--restart",
                           folders.path("install/Tavrane")}));
}

// The package waits for its installation, and the installer's copy for its start, in a folder
// only the user can write: one under the shared name that someone else holds is passed over.
TEST_F(AppUpdateServiceTest, PackagesAndTheInstallersCopyStayInAFolderOfTheUsersOwn) {
    const QString shared = folders.path("tmp/Tavrane");
    const QString elsewhere = folders.path("elsewhere");
    QDir().mkpath(elsewhere);
    // A link under the shared name leads to a folder elsewhere. The service must not follow it and
    // uses its folder in the runtime directory for the download and for the installer's copy
    // alike.
    ASSERT_TRUE(QFile::link(elsewhere, shared));
    const QByteArray content = "package";
    HttpResponse package;
    package.body = content;
    server.serve(kPackage, package);
    AppUpdateService service(settings);
    const QString path = await(service.download(release(content, sha256(content)), {}));
    const QString own = folders.path("xdg/runtime/Tavrane");
    EXPECT_EQ(path, own + "/updates/v1.2.5/Tavrane-Linux-x64.zip");
    for (const QString& folder : {own, own + "/updates", own + "/updates/v1.2.5"}) {
        // In Qt's permission flags the last two hex digits are the rights of the group and of
        // others, so 0 means that neither has any.
        EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0) << folder.toStdString();
    }

    // This installer does nothing; what counts is where its copy is put.
    test_support::writeExecutable(folders.path("install/updater"), "#!/bin/sh\n");
    EXPECT_TRUE(await(service.install(path)));
    EXPECT_EQ(QDir(own).entryList({"updater-launcher-*"}, QDir::Files).size(), 1);
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "something was put in a folder another user may hold";
    EXPECT_TRUE(QFileInfo(shared).isSymLink()) << "what stands under the shared name is left alone";
}

TEST_F(AppUpdateServiceTest, AMissingInstallerStartsNothing) {
    try {
        // The package does not exist either, but the error names the installer.
        await(AppUpdateService(settings).install(folders.path("package.zip")));
        FAIL() << "a missing installer must fail";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "updater is missing beside Tavrane.");
    }
    // With nothing started the program must keep running, so no exit may have been requested.
    EXPECT_TRUE(exitCodes.isEmpty());
}

}  // namespace
