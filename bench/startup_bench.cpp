// Start-up cost of the program as a user meets it: the time from process start to the first
// frame on screen (the first buffer swap of the window) and the resident memory once the
// interface has come up, beside a bare QML window on the same Qt Quick backend (as it comes, and
// frameless with a transparent background like ours). Each figure is the median of 9 runs, for
// the default backend and the software one, with an empty history and with 100,000 downloads in
// the database.
// Run the release build under an X server and a session bus, as a desktop has them:
//   xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session build/release/bench/startup_bench

#include "support/download_history.h"

#include "services/database/database_service.h"
#include "shared/utils/app_folders.h"
#include "services/storage/preference_file.h"
#include "services/storage/preference_keys.h"
#include "support/temp_app_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int runs = 9;
// How long the program is left to bring its interface up before its memory is read.
constexpr int settleMs = 2000;

struct Figures {
    double firstFrameMs = -1;
    double residentMb = -1;
};

double residentMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1;
}

// One run: the render loop's frame log marks the first frame.
Figures runOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    Figures figures;
    QByteArray output;
    while (figures.firstFrameMs < 0 && clock.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        output += process.readAll();
        // Both render loops log each rendered frame ("Frame rendered with 'software' renderloop",
        // "syncAndRender: frame rendered in").
        if (output.contains("rame rendered")) {
            figures.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
        }
    }
    if (figures.firstFrameMs >= 0) {
        QThread::msleep(settleMs);
        figures.residentMb = residentMb(process.processId());
    } else {
        std::fprintf(stderr, "%s showed no frame:\n%s\n", qPrintable(program), output.left(2000).constData());
    }
    process.kill();
    process.waitForFinished(5000);
    return figures;
}

double median(QList<double> values) {
    values.removeIf([](double v) { return v < 0; });
    if (values.isEmpty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures medianOf(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    runOnce(program, arguments, environment);  // warm-up: the file cache, fontconfig's cache
    QList<double> frames;
    QList<double> memory;
    for (int i = 0; i < runs; ++i) {
        const Figures f = runOnce(program, arguments, environment);
        frames << f.firstFrameMs;
        memory << f.residentMb;
    }
    return {median(frames), median(memory)};
}

// A data folder as a returning user has it: the language chosen, and `downloads` downloads.
void prepareUser(int downloads) {
    const auto store = PreferenceFile::open(PreferenceFile::defaultPath());
    store->set(preferenceKey(PreferenceKeys::languageSetupComplete), true);
    DatabaseService database;
    QCoro::waitFor(database.database());
    QCoro::waitFor(database.close());
    const QString path = QDir(AppFolders::appDataFolder()).filePath(QString::fromLatin1(DatabaseService::fileName));
    if (downloads > 0) {
        download_history::fill(path, downloads);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        // Without a session bus every start would pay for launching one.
        std::fprintf(stderr, "Run under an X server and a session bus: xvfb-run -a dbus-run-session %s\n", argv[0]);
        return 2;
    }
    std::printf("%-10s %-9s %-14s %12s %12s\n", "backend", "history", "program", "frame (ms)", "memory (MB)");
    for (const QString& backend : {QString(), QStringLiteral("software")}) {
        for (const int downloads : {0, download_history::typicalSize}) {
            TempAppData user;
            prepareUser(downloads);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
            if (!backend.isEmpty()) {
                environment.insert(QStringLiteral("QT_QUICK_BACKEND"), backend);
            }
            const char* backendName = backend.isEmpty() ? "default" : "software";
            const char* historyName = downloads > 0 ? "100,000" : "empty";
            struct Program {
                const char* name;
                QString path;
                QStringList arguments;
            };
            // The bare window as it comes, and made frameless with a transparent background as
            // the application's window is: an X server without a compositor blends such a
            // window in software, which the first bare window does not pay for.
            for (const Program& program :
                 {Program{"Tavrane", QStringLiteral(TAVRANE_PROGRAM), {}},
                  Program{"bare window", QStringLiteral(BARE_WINDOW_PROGRAM), {}},
                  Program{"bare, ours", QStringLiteral(BARE_WINDOW_PROGRAM), {QStringLiteral("--frameless-transparent")}}}) {
                const Figures figures = medianOf(program.path, program.arguments, environment);
                std::printf("%-10s %-9s %-14s %12.0f %12.0f\n", backendName, historyName, program.name, figures.firstFrameMs,
                            figures.residentMb);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
