// The installer program itself: its exit codes and messages, and an update from end to end as the
// application hands it over: the running program's update client starts a copy of the installer
// and ends, the installer puts the package over the installation and the new version starts.

#include "core/updater_messages.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/zip_builder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// An environment without a display: failures go to standard error only.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

struct Finished {
    int exitCode = -1;
    QString standardError;
};

Finished runUpdater(const QStringList& arguments) {
    QProcess updater;
    updater.setProcessEnvironment(withoutDisplay());
    updater.start(QStringLiteral(UPDATER_PROGRAM), arguments);
    if (!updater.waitForFinished(20000) || updater.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {updater.exitCode(), QString::fromUtf8(updater.readAllStandardError())};
}

TEST(UpdaterProgram, EndsWithExitCode1AndItsMessageOnEachRefusal) {
    TempAppData data;
    const QString package = data.path("update.zip");
    test_support::writeFile(package, test_zip::build({{"Tavrane", "new"}}).bytes);
    const QString target = data.path("install");
    const QString restart = data.path("install/Tavrane");
    const QString digest = QString(64, QLatin1Char('0'));
    const QList<std::pair<QStringList, const char*>> cases{
        {{"--package", package, "--sha256", digest, "--target", target, "--restart", restart},
         updater_messages::incompleteArguments},
        {{"--package", data.path("none.zip"), "--sha256", digest, "--target", target, "--pid", "0", "--restart",
          restart},
         updater_messages::invalidPackage},
        {{"--package", package, "--sha256", digest, "--target", "/", "--pid", "0", "--restart", "/Tavrane"},
         updater_messages::invalidTarget},
        {{"--package", package, "--sha256", digest, "--target", target, "--pid", "0", "--restart",
          data.path("install2/Tavrane")},
         updater_messages::restartOutsideTarget},
    };
    for (const auto& [arguments, message] : cases) {
        const Finished finished = runUpdater(arguments);
        EXPECT_EQ(finished.exitCode, 1) << message;
        EXPECT_EQ(finished.standardError, QStringLiteral("Tavrane updater: %1\n").arg(QString::fromUtf8(message)));
    }
    // A package whose content is not the one the application checked: the digest it has follows.
    const Finished changed =
        runUpdater({"--package", package, "--sha256", digest, "--target", target, "--pid", "0", "--restart", restart});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_TRUE(changed.standardError.startsWith(
        QStringLiteral("Tavrane updater: %1 (SHA-256 ").arg(QString::fromUtf8(updater_messages::packageChanged))))
        << changed.standardError.toStdString();
}

TEST(UpdaterProgram, TheApplicationsUpdateFlowInstallsAPackageAndStartsTheNewVersion) {
    TempAppData data;
    const QString install = data.path("install");
    const QString started = data.path("started");
    const auto program = [&](const QByteArray& version) {
        return "#!/bin/sh\nprintf '" + version + "' > '" + started.toUtf8() + "'\n";
    };
    test_support::writeExecutable(install + "/Tavrane", program("1.2.4"));
    test_support::writeFile(install + "/data/tools/yt-dlp", "downloaded tool");
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATER_PROGRAM), install + "/updater"));
    const QString package = data.path("Tavrane-Linux-x64.zip");
    test_support::writeFile(package, test_zip::build({{"Tavrane", program("1.2.5")}, {"data/app.txt", "new"}}).bytes);

    QProcess application;
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.start(QStringLiteral(UPDATE_CLIENT_PROBE), {install + "/Tavrane", package});
    ASSERT_TRUE(application.waitForFinished(20000));
    EXPECT_EQ(application.exitCode(), 0) << "the update client ends the application";

    ASSERT_TRUE(test_support::waitUntil([&] { return test_support::readFile(started) == "1.2.5"; }, 20s))
        << "the new version did not start";
    EXPECT_EQ(test_support::readFile(install + "/data/app.txt"), "new");
    EXPECT_EQ(test_support::readFile(install + "/data/tools/yt-dlp"), "downloaded tool");
    // The installer's copy ran from the temporary folder; its staging folder is gone once it ends.
    const QDir temporary(QDir::tempPath());
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return temporary.entryList({"Tavrane-install-*"}, QDir::AllEntries | QDir::Hidden).isEmpty(); }, 10s));
}

}  // namespace
