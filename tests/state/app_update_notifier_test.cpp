#include "state/app_update_notifier.h"
#include "services/lifecycle/process_exit.h"
#include "services/storage/preference_keys.h"
#include "services/storage/storage_service.h"
#include "services/updater/app_update_service.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test_support::await;
using test_support::HttpResponse;
using test_support::TestHttpServer;

namespace {

const QByteArray kFeed = "/feed";
const QByteArray kPackage = "/Tavrane-Linux-x64.zip";

class AppUpdateNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        await(StorageService::initialize());
        settings.feedUrl = server.url(QString::fromLatin1(kFeed));
        settings.runningVersion = "1.2.4";
        settings.executablePath = folders.path("install/Tavrane");
        settings.installerPath = folders.path("install/updater");
        settings.feedTimeout = test_support::patient(2s);
        settings.downloadHeadTimeout = test_support::patient(2s);
        settings.downloadIdleTimeout = test_support::patient(2s);
        settings.exitDelay = 1ms;
        service = std::make_unique<AppUpdateService>(settings);
        _previousExit = ProcessExit::setHandler([this](int code) { exitCodes.append(code); });
        writeInstaller();
    }

    void TearDown() override {
        ProcessExit::setHandler(_previousExit);
        StorageService::setStore(nullptr);
    }

    std::unique_ptr<AppUpdateNotifier> notifier() {
        auto holder = std::make_unique<AppUpdateNotifier>([this]() -> AppUpdateClient& { return *service; },
                                                          StorageService::instance());
        QObject::connect(holder.get(), &AppUpdateNotifier::stateChanged, holder.get(),
                         [this, h = holder.get()] { stages.append(h->state().stage); });
        return holder;
    }

    void writeInstaller() {
        QDir().mkpath(folders.path("install"));
        QFile file(settings.installerPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ntouch '" + folders.path("installer-ran").toUtf8() + "'\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    // A feed offering `tag` with a package of `content`; `digest` overrides the package's digest.
    void publish(const QByteArray& tag, const QByteArray& content = "package-bytes",
                 std::optional<QByteArray> digest = {}, int chunkDelayMs = 0) {
        const QByteArray sha = digest.value_or(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        server.serve(kFeed, HttpResponse::json("{\"tag_name\": \"" + tag +
                                               "\", \"assets\": [{\"name\": \"Tavrane-Linux-x64.zip\", "
                                               "\"browser_download_url\": \"" +
                                               server.url(QString::fromLatin1(kPackage)).toString().toUtf8() +
                                               "\", \"size\": " + QByteArray::number(content.size()) +
                                               ", \"digest\": \"sha256:" + sha + "\"}]}"));
        HttpResponse package;
        package.body = content;
        package.chunkDelayMs = chunkDelayMs;
        package.chunkSize = 4;
        server.serve(kPackage, package);
    }

    TempAppData folders;
    TestHttpServer server;
    AppUpdateSettings settings;
    std::unique_ptr<AppUpdateService> service;
    QList<AppUpdateStage> stages;
    QList<int> exitCodes;

private:
    ProcessExit::Handler _previousExit;
};

using Stage = AppUpdateStage;

TEST(AppUpdateStateTest, CopiesWithChangesAndClearFlagsWin) {
    const AppUpdateState start{.stage = Stage::ready, .release = AppRelease{.version = "2.0"}, .packagePath = "p"};
    const AppUpdateState next =
        start.copyWith({.stage = Stage::checking, .packagePath = "q", .clearPackagePath = true});
    EXPECT_EQ(next.stage, Stage::checking);
    EXPECT_EQ(next.packagePath, std::nullopt);
    EXPECT_EQ(next.release, start.release);
    EXPECT_EQ(appUpdateStageText(Stage::upToDate), QStringLiteral("AppUpdateStage.upToDate"));
    EXPECT_EQ(appUpdateStageText(Stage::error), QStringLiteral("AppUpdateStage.error"));
}

TEST_F(AppUpdateNotifierTest, BuildsFromThePreferencesAndStoresTheSwitches) {
    auto holder = notifier();
    EXPECT_EQ(holder->state(), (AppUpdateState{}));
    await(holder->setAutomaticChecks(false));
    await(holder->setBackgroundDownloads(false));
    EXPECT_FALSE(holder->state().automaticChecks);
    EXPECT_FALSE(StorageService::instance().getBool(PreferenceKeys::appUpdateAutomaticChecks, true));
    EXPECT_FALSE(StorageService::instance().getBool(PreferenceKeys::appUpdateBackgroundDownloads, true));
    await(StorageService::instance().setBool(PreferenceKeys::appUpdateAutomaticChecks, true));
    holder->invalidate();
    EXPECT_TRUE(holder->state().automaticChecks);
    EXPECT_FALSE(holder->state().backgroundDownloads);
    EXPECT_TRUE(server.requests().isEmpty());  // a switch starts nothing
}

TEST_F(AppUpdateNotifierTest, AutomaticChecksFollowTheSwitches) {
    publish("v1.2.5");
    {
        auto holder = notifier();
        await(holder->setAutomaticChecks(false));
        await(holder->startAutomaticCheck());
        EXPECT_EQ(holder->state().stage, Stage::idle);
        EXPECT_TRUE(server.requests().isEmpty());
    }
    {
        auto holder = notifier();
        await(holder->setAutomaticChecks(true));
        await(holder->setBackgroundDownloads(false));
        stages.clear();
        await(holder->startAutomaticCheck());
        EXPECT_EQ(stages, (QList<Stage>{Stage::checking, Stage::available}));
        EXPECT_EQ(holder->state().currentVersion, QStringLiteral("1.2.4"));
        EXPECT_EQ(holder->state().release->version, QStringLiteral("1.2.5"));
    }
    {
        auto holder = notifier();
        await(holder->setBackgroundDownloads(true));
        stages.clear();
        await(holder->startAutomaticCheck());
        EXPECT_EQ(holder->state().stage, Stage::ready);
        EXPECT_EQ(holder->state().progress, 1.0);
        ASSERT_TRUE(holder->state().packagePath.has_value());
        EXPECT_TRUE(QFile::exists(*holder->state().packagePath));
        EXPECT_EQ(stages.first(), Stage::checking);
        EXPECT_TRUE(stages.contains(Stage::downloading));
        EXPECT_TRUE(exitCodes.isEmpty());
    }
}

TEST_F(AppUpdateNotifierTest, AnInstallRequestedDuringABackgroundDownloadRunsWhenItEnds) {
    publish("v1.3.0", QByteArray(400, 'x'), {}, 5);
    auto holder = notifier();
    auto background = holder->checkForUpdates(true);
    ASSERT_TRUE(test_support::waitUntil([&] { return holder->state().stage == Stage::downloading; }, 5s));
    EXPECT_FALSE(await(holder->downloadAndInstallUpdate()));
    await(std::move(background));
    EXPECT_EQ(holder->state().stage, Stage::installing);
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_TRUE(test_support::waitUntil([&] { return QFile::exists(folders.path("installer-ran")); }, 5s));
}

TEST_F(AppUpdateNotifierTest, AnUpToDateCheckDropsAPendingInstallRequest) {
    HttpResponse slow = HttpResponse::json("{\"tag_name\": \"v1.2.4\"}");
    slow.delayBeforeHeadMs = 200;
    server.serve(kFeed, slow);
    auto holder = notifier();
    auto check = holder->checkForUpdates();
    EXPECT_FALSE(await(holder->downloadAndInstallUpdate()));
    await(std::move(check));
    EXPECT_EQ(holder->state().stage, Stage::upToDate);

    publish("v1.2.5");
    await(holder->checkForUpdates(true));
    EXPECT_EQ(holder->state().stage, Stage::ready);  // not installing: the request was dropped
    EXPECT_TRUE(exitCodes.isEmpty());
}

TEST_F(AppUpdateNotifierTest, AFailedCheckKeepsTheKnownReleaseForALaterInstall) {
    publish("v1.2.5");
    auto holder = notifier();
    await(holder->checkForUpdates());
    ASSERT_EQ(holder->state().stage, Stage::available);
    server.serve(kFeed, HttpResponse::withStatus(503));
    await(holder->checkForUpdates());
    EXPECT_EQ(holder->state().stage, Stage::error);
    EXPECT_EQ(holder->state().message, QStringLiteral("Could not reach GitHub. Check the connection and try again."));
    EXPECT_EQ(holder->state().release->version, QStringLiteral("1.2.5"));

    const int feedReads = server.requestCount(kFeed);
    EXPECT_TRUE(await(holder->downloadAndInstallUpdate()));
    EXPECT_EQ(server.requestCount(kFeed), feedReads);
    EXPECT_EQ(holder->state().stage, Stage::installing);
    EXPECT_EQ(exitCodes, QList<int>{0});
}

TEST_F(AppUpdateNotifierTest, FailuresBecomeShortUserTexts) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* message;
    };
    const QList<Case> cases{
        {"digest mismatch", [&] { publish("v1.2.5", "package", QByteArray(64, 'a')); },
         "The update was incomplete or corrupted. Download it again."},
        {"feed unreachable",
         [&] {
             settings.feedUrl = QUrl("http://127.0.0.1:1/feed");
             service = std::make_unique<AppUpdateService>(settings);
         },
         "Could not reach GitHub. Check the connection and try again."},
        {"no package for this platform",
         [&] {
             settings.feedUrl = server.url(QString::fromLatin1(kFeed));
             service = std::make_unique<AppUpdateService>(settings);
             server.serve(kFeed, HttpResponse::json("{\"tag_name\": \"v1.2.5\", \"assets\": []}"));
         },
         "The update could not be prepared. Try again from Settings."},
    };
    for (const Case& c : cases) {
        c.setUp();
        auto holder = notifier();
        await(holder->checkForUpdates(true));
        EXPECT_EQ(holder->state().stage, Stage::error) << c.name;
        EXPECT_EQ(holder->state().message, QString::fromUtf8(c.message)) << c.name;
    }
    EXPECT_EQ(AppUpdateNotifier::friendlyError(std::make_exception_ptr(TimeoutError("slow"))),
              QStringLiteral("Could not reach GitHub. Check the connection and try again."));
}

TEST_F(AppUpdateNotifierTest, AStalledDownloadEndsAndFreesTheHolder) {
    publish("v1.2.5", QByteArray(1000, 'x'));
    HttpResponse stalled;
    stalled.body = QByteArray(1000, 'x');
    stalled.sendBodyBytes = 100;
    stalled.hangAfterBody = true;
    server.serve(kPackage, stalled);
    settings.downloadIdleTimeout = 200ms;
    service = std::make_unique<AppUpdateService>(settings);
    auto holder = notifier();
    await(holder->checkForUpdates(true), 10s);
    EXPECT_EQ(holder->state().stage, Stage::error);
    EXPECT_EQ(holder->state().message, QStringLiteral("Could not reach GitHub. Check the connection and try again."));
    HttpResponse whole;
    whole.body = QByteArray(1000, 'x');
    server.serve(kPackage, whole);
    await(holder->downloadUpdate());  // not refused as busy
    EXPECT_EQ(holder->state().stage, Stage::ready);
}

TEST_F(AppUpdateNotifierTest, InstallWithoutAPackageChangesNothing) {
    auto holder = notifier();
    EXPECT_FALSE(await(holder->installUpdate()));
    EXPECT_TRUE(stages.isEmpty());

    publish("v1.2.5");
    await(holder->downloadUpdate());
    ASSERT_EQ(holder->state().stage, Stage::ready);
    QFile::remove(settings.installerPath);
    EXPECT_FALSE(await(holder->installUpdate()));
    EXPECT_EQ(holder->state().stage, Stage::error);
    EXPECT_EQ(holder->state().message, QStringLiteral("The update could not be prepared. Try again from Settings."));
    EXPECT_TRUE(holder->state().packagePath.has_value());
    EXPECT_TRUE(exitCodes.isEmpty());
}

}  // namespace
