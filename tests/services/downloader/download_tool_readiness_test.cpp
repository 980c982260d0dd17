// The download engine's tools made ready over the real yt-dlp on PATH: where yt-dlp is found,
// the start-up check shared with the first inspection, the version the option gap is decided on,
// and the JavaScript runtime.
#include "engine_fixture.h"

#include "support/test_files.h"

#include <QThread>

namespace engine_test {
namespace {

using test_support::await;

void writeScript(const QString& path, int exitCode) {
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(exitCode).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

TEST_F(EngineTest, InitializeFindsYtDlpOnPathWhenNoManagedCopyExists) {
    EXPECT_EQ(engine.tools.ytDlpPath(), QStringLiteral("yt-dlp"));
    EXPECT_TRUE(logText().contains(QStringLiteral("yt-dlp found in system PATH: version 2023")));

    const QByteArray saved = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    DownloadEngine without(parts.with(ytDlp, ffmpeg, database));
    await(without.runner.initialize());
    qputenv("PATH", saved);
    EXPECT_FALSE(without.tools.ytDlpPath().has_value());
    EXPECT_TRUE(logText().contains(QStringLiteral("yt-dlp not found. Will be downloaded on first use.")));
}

// The start-up check may still run behind the interface when the first link is inspected: the
// inspection takes its answer instead of running the Python yt-dlp a second time, and no later
// preparation runs it again while the executable stays the same.
TEST_F(EngineTest, AnInspectionDuringTheStartupCheckSharesItsRunOfYtDlp) {
    const QString runs = appData.path(QStringLiteral("yt-dlp runs"));
    DownloadEngine starting(parts.with(ytDlp, ffmpeg, database));
    EXPECT_FALSE(starting.runner.toolsInPlace()) << "no managed yt-dlp yet: the first run puts it in place";
    QFile managed(ytDlp.getYtDlpFile());
    ASSERT_TRUE(managed.open(QIODevice::WriteOnly));
    managed.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\nsleep 0.3\necho 2025.06.30\n").arg(runs).toUtf8());
    managed.close();
    managed.setPermissions(managed.permissions() | QFileDevice::ExeOwner);
    EXPECT_TRUE(starting.runner.toolsInPlace());

    QCoro::Task<> check = starting.runner.initialize();
    EXPECT_TRUE(await(starting.probe.ensureYtDlpReady({}, {}, QStringLiteral("stable"))));
    await(std::move(check));
    EXPECT_EQ(starting.tools.ytDlpPath(), ytDlp.getYtDlpFile());
    EXPECT_TRUE(await(starting.probe.ensureYtDlpReady({}, {}, QStringLiteral("stable"))));
    QFile counted(runs);
    ASSERT_TRUE(counted.open(QIODevice::ReadOnly));
    EXPECT_EQ(counted.readAll().count("run"), 1);
}

// Whether to leave out an option an older yt-dlp lacks is decided on the yt-dlp that will run:
// its version is read again when the start-up read found none, or when its file was replaced
// since (an update from the tool's card).
TEST_F(EngineTest, TheVersionIsReadAgainBeforeDecidingWhenUnknownOrReplaced) {
    const QString given = appData.path(QStringLiteral("given"));
    // The managed yt-dlp: an old release that records what a download gives it.
    const QByteArray oldRelease = QStringLiteral(
                                      "#!/bin/sh\n"
                                      "if [ \"$1\" = --version ]; then echo 2023.03.04; exit 0; fi\n"
                                      "printf '%s\\n' \"$@\" > '%1'\n")
                                      .arg(given)
                                      .toUtf8();
    struct Case {
        const char* name;
        QByteArray atStart;  // the managed yt-dlp the start-up reads
    };
    const QList<Case> cases{
        {"unknown", "#!/bin/sh\nexit 1\n"},
        {"replaced", "#!/bin/sh\necho 2025.11.12\n"},
    };
    YtDlpSettings::Changes node;
    node.jsRuntime = QStringLiteral("node");
    for (const Case& entry : cases) {
        QFile::remove(given);
        test_support::writeExecutable(ytDlp.getYtDlpFile(), entry.atStart);
        DownloadEngine fresh(parts.with(ytDlp, ffmpeg, database));
        await(fresh.runner.initialize());
        ASSERT_EQ(fresh.tools.ytDlpPath(), ytDlp.getYtDlpFile()) << entry.name;
        QThread::msleep(20);  // a replaced file differs in its time as well
        test_support::writeExecutable(ytDlp.getYtDlpFile(), oldRelease);
        Updates updates;
        try {
            await(fresh.runner.startDownload(storedItem(url(QStringLiteral("/clip.mp4"))), updates.callback(),
                                             settingsIn(node)));
        } catch (const std::exception&) {
            // the stand-in writes no file: only what it was given counts here
        }
        const QByteArray arguments = test_support::readFile(given);
        ASSERT_FALSE(arguments.isEmpty()) << entry.name << ": yt-dlp did not run";
        EXPECT_FALSE(arguments.contains("--js-runtimes"))
            << entry.name << ": an old yt-dlp was given an option it lacks";
        EXPECT_TRUE(arguments.contains("--ignore-config\n")) << entry.name;
    }
}

TEST_F(EngineTest, TheFirstJavaScriptRuntimeThatAnswersIsUsedForTheWholeRun) {
    writeScript(QDir(tools.folder()).filePath(QStringLiteral("node")), 0);
    writeScript(QDir(tools.folder()).filePath(QStringLiteral("bun")), 0);
    writeScript(QDir(tools.folder()).filePath(QStringLiteral("deno")), 3);
    DownloadEngine withRuntimes(parts.with(ytDlp, ffmpeg, database));
    EXPECT_EQ(await(withRuntimes.tools.detectJsRuntime()),
              (QStringList{QStringLiteral("--js-runtimes"), QStringLiteral("node")}));
    QFile::remove(QDir(tools.folder()).filePath(QStringLiteral("node")));
    EXPECT_EQ(await(withRuntimes.tools.detectJsRuntime()).value(1), QStringLiteral("node"))
        << "the runtimes are probed once per process";

    writeScript(QDir(tools.folder()).filePath(QStringLiteral("qjs")), 0);
    DownloadEngine quickJs(parts.with(ytDlp, ffmpeg, database), {QStringLiteral("qjs")});
    EXPECT_EQ(await(quickJs.tools.detectJsRuntime()),
              (QStringList{QStringLiteral("--js-runtimes"), QStringLiteral("quickjs")}));
    QFile::remove(QDir(tools.folder()).filePath(QStringLiteral("bun")));
    QFile::remove(QDir(tools.folder()).filePath(QStringLiteral("qjs")));
    DownloadEngine none(parts.with(ytDlp, ffmpeg, database), {QStringLiteral("bun"), QStringLiteral("qjs")});
    EXPECT_TRUE(await(none.tools.detectJsRuntime()).isEmpty());
    EXPECT_TRUE(
        logText().contains(QStringLiteral("No desktop JavaScript runtime detected; YouTube formats may be limited")));
}

}  // namespace
}  // namespace engine_test
