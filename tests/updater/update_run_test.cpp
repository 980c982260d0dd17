// The installer's run on Linux over real files: a package built by the test is put over a copy of
// an installation, the application is started again, and every failure leaves the installation
// as it was.

#include "update_run.h"

#include "core/updater_messages.h"
#include "support/await.h"
#include "support/held_to_file_modes.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/zip_builder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// An installed program that records, when started, which version of it runs.
QByteArray programVersion(const QByteArray& version) {
    // The script learns the output path from its environment when it starts, so its bytes depend
    // only on the version and can be compared directly with an installed file. printf adds no
    // newline, which is why the tests expect exactly "2" in the record.
    return "#!/bin/sh\nprintf '" + version + "' > \"$TAVRANE_TEST_STARTED\"\n";
}

// Each test gets a fresh version 1 installation, a temporary folder of its own and a record file
// that exists only once some program version has run. Since run() reads settings at the call, a
// test changes them before it.
class UpdateRunTest : public ::testing::Test {
protected:
    UpdateRunTest() {
        // A started program inherits this variable from the test process, so it has to be set
        // before the first run.
        qputenv("TAVRANE_TEST_STARTED", started().toUtf8());
        test_support::writeExecutable(install("Tavrane"), programVersion("1"));
        test_support::writeFile(install("data/app.txt"), "old application");
        // newVersion() has no entry for this file, so its survival shows that an update is laid
        // over the folder and does not replace it.
        test_support::writeFile(install("data/tools/yt-dlp"), "downloaded tool");
        QDir().mkpath(data.path("temp"));
        // A private folder lets temporaryLeftovers() demand complete emptiness; in the system's
        // temporary folder other programs' files would count too.
        settings.temporaryFolder = data.path("temp");
    }
    // The variable belongs to the whole process and would otherwise reach tests that run later.
    ~UpdateRunTest() override { qunsetenv("TAVRANE_TEST_STARTED"); }

    QString install(const QString& relative = {}) const {
        return relative.isEmpty() ? data.path("install") : data.path("install/" + relative);
    }
    QString started() const { return data.path("started"); }

    QString package(const QList<test_zip::Entry>& entries) {
        const QString path = data.path("update.zip");
        test_support::writeFile(path, test_zip::build(entries).bytes);
        return path;
    }

    // The order matters: a test picks the entry at index 1, data/app.txt, to spoil it. The name
    // ending in a slash is a folder entry, so the update brings a new folder as well as files.
    QList<test_zip::Entry> newVersion() const {
        return {{"Tavrane", programVersion("2")},
                {"data/app.txt", "new application"},
                {"data/qml/", ""},
                {"data/qml/Main.qml", "Item {}", false}};
    }

    // Runs the installer as the application starts it: with the digest of the package it hands
    // over, unless the test names another.
    update_run::Outcome run(const QString& packagePath, qint64 pid = 0, std::optional<QByteArray> digest = {}) {
        // The digest is taken from the file as it is on disk at this moment, so a package must be
        // fully written before run() is called. Naming another digest is how a test simulates a
        // package that changed after its check.
        if (!digest) {
            digest = QCryptographicHash::hash(test_support::readFile(packagePath), QCryptographicHash::Sha256).toHex();
        }
        // The first element takes the place of the program name, as in argv; the options follow as
        // name and value pairs. Tests without an application to wait for leave the pid at 0.
        const std::vector<std::string> commandLine{"updater",
                                                   "--package",
                                                   packagePath.toStdString(),
                                                   "--sha256",
                                                   digest->toStdString(),
                                                   "--target",
                                                   install().toStdString(),
                                                   "--pid",
                                                   std::to_string(pid),
                                                   "--restart",
                                                   install("Tavrane").toStdString()};
        // The installer's code runs inside the test process, not in a child, so environment
        // variables and guards set by a test apply to it directly.
        return update_run::run(commandLine, settings);
    }

    // Every file below the installation, with its content.
    std::map<QString, QByteArray> installedFiles() const {
        // The map sorts by relative path, so two snapshots compare equal whatever order the folder
        // is read in. Folders are not recorded: an empty one left behind does not show here and
        // needs a check of its own.
        std::map<QString, QByteArray> files;
        // Hidden files are included so that a leftover whose name starts with a dot makes the
        // comparison fail.
        QDirIterator it(install(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QDir(install()).relativeFilePath(path)] = test_support::readFile(path);
        }
        return files;
    }

    QStringList temporaryLeftovers() const {
        // Without NoDotAndDotDot the list would hold "." and ".." and could not be empty.
        return QDir(settings.temporaryFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TempAppData data;
    update_run::Settings settings;
};

TEST_F(UpdateRunTest, PutsThePackageOverTheInstallationAndStartsTheNewVersion) {
    const update_run::Outcome outcome = run(package(newVersion()));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.message.toStdString() << " " << outcome.detail.toStdString();
    EXPECT_TRUE(outcome.message.isEmpty());
    EXPECT_TRUE(outcome.notes.isEmpty()) << outcome.notes.join(", ").toStdString();
    // Three files come from the package and one was there before; the entry "data/qml/" adds
    // nothing because only files are listed.
    const std::map<QString, QByteArray> expected{{"Tavrane", programVersion("2")},
                                                 {"data/app.txt", "new application"},
                                                 {"data/qml/Main.qml", "Item {}"},
                                                 {"data/tools/yt-dlp", "downloaded tool"}};
    EXPECT_EQ(installedFiles(), expected) << "files the update does not carry stay, nothing else is left";
    EXPECT_TRUE(QFileInfo(install("Tavrane")).isExecutable()) << "a replaced file keeps its mode";
    // The new version runs as a process of its own and may write after run() has returned, hence
    // the polling. The content is compared, not the file's existence, because the shell creates
    // the file before printf fills it.
    ASSERT_TRUE(test_support::waitUntil([&] { return test_support::readFile(started()) == "2"; }, 10s))
        << "the new version was not started";
    EXPECT_TRUE(temporaryLeftovers().isEmpty()) << temporaryLeftovers().join(", ").toStdString();
}

TEST_F(UpdateRunTest, AProgramNewToTheInstallationIsMadeExecutable) {
    QList<test_zip::Entry> entries = newVersion();
    // The two added files differ in kind: one is a script beginning with "#!", the other plain
    // text. Checking both shows that the executable mode is not simply given to each new file.
    entries.append(test_zip::Entry{"tools/helper", "#!/bin/sh\n"});
    entries.append(test_zip::Entry{"data/readme.txt", "text"});
    ASSERT_EQ(run(package(entries)).exitCode, 0);
    EXPECT_TRUE(QFileInfo(install("tools/helper")).isExecutable());
    EXPECT_FALSE(QFileInfo(install("data/readme.txt")).isExecutable());
    // The started program writes into the test's folder: it must be done before the folder goes.
    EXPECT_TRUE(test_support::waitUntil([&] { return test_support::readFile(started()) == "2"; }, 10s));
}

TEST_F(UpdateRunTest, AFailedRunInstallsNothingAndLeavesNoStagingFolder) {
    const std::map<QString, QByteArray> before = installedFiles();
    QList<test_zip::Entry> climbing = newVersion();
    climbing.append(test_zip::Entry{"../escaped.txt", "outside"});
    QList<test_zip::Entry> fileWhereAFolderIs = newVersion();
    fileWhereAFolderIs.append(test_zip::Entry{"data/tools/yt-dlp/part", "a folder where a file is installed"});
    QList<test_zip::Entry> corrupt = newVersion();
    // Index 1 is data/app.txt in newVersion(); its stated checksum no longer matches its content.
    corrupt[1].crc = 1;
    struct Case {
        const char* what;
        QString package;
    };
    const QList<Case> cases{{"an entry that leaves the folder", package(climbing)},
                            {"a folder where the installation has a file", package(fileWhereAFolderIs)},
                            {"an entry that fails its check", package(corrupt)}};
    for (const Case& c : cases) {
        const update_run::Outcome outcome = run(c.package);
        EXPECT_EQ(outcome.exitCode, 1) << c.what;
        EXPECT_EQ(outcome.message, QString::fromUtf8(updater_messages::installFailed)) << c.what;
        EXPECT_EQ(installedFiles(), before) << c.what;
        EXPECT_TRUE(temporaryLeftovers().isEmpty()) << c.what;
    }
    EXPECT_FALSE(QFile::exists(data.path("escaped.txt")));
    EXPECT_FALSE(QFile::exists(started())) << "nothing was started";
}

TEST_F(UpdateRunTest, APackageThatIsNotTheOneCheckedIsNotInstalled) {
    const std::map<QString, QByteArray> before = installedFiles();
    const QString path = package(newVersion());
    // This is a well-formed SHA-256 of other bytes, 64 hex digits long, so the refusal must come
    // from comparing the content and not from the digest's form.
    const QByteArray checked =
        QCryptographicHash::hash("the package the application checked", QCryptographicHash::Sha256).toHex();
    // The application names the digest in either case; only the content counts.
    for (const QByteArray& digest : {checked, checked.toUpper()}) {
        const update_run::Outcome outcome = run(path, 0, digest);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.message, QString::fromUtf8(updater_messages::packageChanged));
        EXPECT_EQ(installedFiles(), before);
        EXPECT_TRUE(temporaryLeftovers().isEmpty()) << temporaryLeftovers().join(", ").toStdString();
    }
    EXPECT_FALSE(QFile::exists(started())) << "nothing was started";
    // The counterpart to the loop: the right digest in upper case is accepted, so the upper-case
    // refusal above was not due to the letter case. It comes last because it changes the
    // installation that `before` describes.
    const QByteArray own = QCryptographicHash::hash(test_support::readFile(path), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(run(path, 0, own.toUpper()).exitCode, 0);
    EXPECT_TRUE(test_support::waitUntil([&] { return test_support::readFile(started()) == "2"; }, 10s));
}

// A replacement that fails half-way puts back what it had swapped already. An installed file
// that cannot be moved aside (where it would go stands a leftover folder that cannot be
// cleared) ends the run; each file of the update is that file once, so that others are swapped
// before it whatever the order of the run.
TEST_F(UpdateRunTest, AReplacementFailingHalfWayLeavesTheOldInstallationWhole) {
    const std::map<QString, QByteArray> before = installedFiles();
    const QString update = package(newVersion());
    // If the run swaps Tavrane first, the first round fails with nothing swapped, and the second
    // fails at data/app.txt with Tavrane already replaced and in need of being put back. In the
    // opposite order the rounds trade roles.
    for (const char* const relative : {"Tavrane", "data/app.txt"}) {
        const QString leftover = install(QString::fromLatin1(relative) + ".tavrane-old");
        // The inner folder keeps the leftover from being empty, so it cannot be removed in one
        // step.
        ASSERT_TRUE(QDir().mkpath(leftover + "/kept"));
        // Removing an entry needs write permission on the folder that holds it, so "kept" stays
        // put. The mode is changed only after "kept" exists, as creating it needs the same
        // permission.
        QFile::setPermissions(leftover, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        update_run::Outcome outcome;
        {
            // Permission bits do not normally stop root, so without this guard the blocked file
            // could be moved after all in a test run as root. The block confines it to the run,
            // and outcome is declared outside to outlive it.
            const test_support::HeldToFileModes asAnyUser;
            outcome = run(update);
        }
        // Write permission has to return before the folder can be cleared. It must be gone before
        // the next round, or the first file would still be blocked and the second would not be the
        // one tried.
        QFile::setPermissions(leftover, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir(leftover).removeRecursively());

        EXPECT_EQ(outcome.exitCode, 1) << relative;
        EXPECT_EQ(outcome.message, QString::fromUtf8(updater_messages::installFailed)) << relative;
        EXPECT_EQ(installedFiles(), before) << relative;
        EXPECT_TRUE(QFileInfo(install("Tavrane")).isExecutable()) << relative;
        // installedFiles() does not list folders, so an empty data/qml would escape the comparison
        // above.
        EXPECT_FALSE(QFileInfo::exists(install("data/qml"))) << "the folder the update made stays: " << relative;
        EXPECT_TRUE(temporaryLeftovers().isEmpty()) << relative;
    }
    EXPECT_FALSE(QFile::exists(started())) << "nothing was started";
}

TEST_F(UpdateRunTest, WaitsForTheApplicationToEnd) {
    QProcess application;
    application.start("sleep", {"1"});
    ASSERT_TRUE(application.waitForStarted());
    // The clock starts a little after the process does, so less than the full second may be left;
    // the bound of 700 ms allows for about 300 ms of that.
    QElapsedTimer clock;
    clock.start();
    const update_run::Outcome outcome = run(package(newVersion()), application.processId());
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.message.toStdString();
    application.waitForFinished();
}

TEST_F(UpdateRunTest, AnApplicationStillRunningAfterTheWaitGetsNoUpdate) {
    QProcess application;
    // Thirty seconds is far beyond the 300 ms limit set below, so the run meets a process that is
    // still alive when its wait is over.
    application.start("sleep", {"30"});
    ASSERT_TRUE(application.waitForStarted());
    settings.waitLimit = 300ms;
    const std::map<QString, QByteArray> before = installedFiles();
    const update_run::Outcome outcome = run(package(newVersion()), application.processId());
    // The process is ended before the results are checked, so it does not linger for the rest of
    // its 30 seconds.
    application.kill();
    application.waitForFinished();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message, QString::fromUtf8(updater_messages::applicationStillRunning));
    EXPECT_EQ(installedFiles(), before);
    EXPECT_FALSE(QFile::exists(started()));
}

}  // namespace
