// Start-up cost of the program as a user meets it, beside a bare QML window on the same Qt Quick
// backend, the stack floor (support/stack_floor_main.cpp: the least any window of this application's
// stack pays) and, when it is installed, the Debian Qt widgets front-end `youtubedl-gui`, started
// in turn round after round:
//  - screen: from exec to the first frame on screen that shows the screen the user waits for,
//    read from the X server at one point of it: the "Continue" button of the language screen
//    (first run), the icon of the home screen's hero card (a returning user, with an empty
//    history and with 100,000 downloads), the middle of the bare window, the stack floor and the
//    peer (whose first frame is their content); see runOnce.
//  - first swap: the window's first buffer swap, from the render loop's frame log (our window is
//    transparent until its interface is drawn, so this frame shows nothing of it).
//  - memory: resident memory 5 s after exec.
// Every run has a data folder of its own, copied from the user's state. Each figure is the
// median over the rounds; the ratios are taken round by round (the same round's runs, so that
// a change in the machine's speed weighs on both) and their median is given.
// Run the release build under an X server and a session bus, as a desktop has them:
//   xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session build/release/bench/startup_bench
// Options: --rounds N (7), --backend default|software, --state first|returning|history,
// --pictures FOLDER (what each program showed in the first round once its screen counted as
// shown, with the probed points marked).

#include "support/download_history.h"
#include "support/screen_probe.h"

#include "services/database/database_service.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/storage/preference_file.h"
#include "services/storage/preference_keys.h"
#include "shared/utils/app_folders.h"
#include "support/temp_app_data.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// When memory is read.
constexpr qint64 memoryAtMs = 5000;
// How long a run waits at most for its screen, and how long the screen must stay to count.
constexpr qint64 giveUpMs = 30000;
constexpr qint64 steadyMs = 500;

// Where a program's screen is read, relative to its window: a point of the screen the user
// waits for and, for our window, a point of its background that every phase shows. Our screen
// is shown once the two differ (before, the window is transparent or shows another phase); the
// bare window, the stack floor and the peer show their content with their first frame, which is
// read as the point's colour once it no longer changes.
struct Probe {
    QPoint point;
    std::optional<QPoint> background;
};
using ProbeOf = std::function<Probe(const QRect& window)>;

Probe middleOf(const QRect& window) {
    return {{window.width() / 2, window.height() / 2}, std::nullopt};
}

// The icon tile of the home screen's hero card (beside the tile's arrow) and a point of the
// language screen's "Continue" button (left of its label), in the window of the start size;
// the background is read near the window's lower right corner.
Probe heroCardIcon(const QRect& window) {
    return {{290, 160}, QPoint(window.width() - 40, window.height() - 40)};
}
Probe continueButton(const QRect& window) {
    return {{window.width() / 2 - 150, window.height() - 60}, QPoint(window.width() - 40, window.height() - 40)};
}

struct Run {
    double screenMs = -1;
    double firstSwapMs = -1;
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

// One run: the probed points are read about every millisecond. The screen counts as shown from
// the moment it began to show for good (our screen: the point differs from the background;
// the others: the point's last change of colour), once that has held for a while, and not
// before memory has been read.
Run runOnce(const ScreenProbe& screen, const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment, const ProbeOf& probeOf, const QString& picture) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    Run run;
    QByteArray output;
    std::optional<QRect> window;
    std::optional<Probe> probe;
    std::optional<quint32> lastColour;
    double shownSinceMs = -1;
    const auto nowMs = [&clock] { return double(clock.nsecsElapsed()) / 1e6; };
    while (clock.elapsed() < giveUpMs && process.state() != QProcess::NotRunning) {
        if (!window && (window = screen.windowOf(process.processId()))) {
            probe = probeOf(*window);
        }
        if (window) {
            const QPoint point = window->topLeft() + probe->point;
            const std::optional<quint32> colour = screen.colourAt(point.x(), point.y());
            if (probe->background) {
                const QPoint background = window->topLeft() + *probe->background;
                const bool shown = colour && colour != screen.colourAt(background.x(), background.y());
                if (!shown) {
                    shownSinceMs = -1;
                } else if (shownSinceMs < 0) {
                    shownSinceMs = nowMs();
                }
            } else if (colour != lastColour) {
                lastColour = colour;
                shownSinceMs = nowMs();
            }
        }
        // Read on all along: the render loop logs every frame, and a full pipe would stop the
        // program at its next line.
        process.waitForReadyRead(0);
        const QByteArray lines = process.readAll();
        if (output.size() < 100'000) {
            output += lines;
        }
        // Both render loops log each rendered frame ("Frame rendered with 'software' renderloop",
        // "syncAndRender: frame rendered in").
        if (run.firstSwapMs < 0 && output.contains("rame rendered")) {
            run.firstSwapMs = nowMs();
        }
        if (run.residentMb < 0 && clock.elapsed() >= memoryAtMs) {
            run.residentMb = residentMb(process.processId());
        }
        if (run.residentMb >= 0 && shownSinceMs >= 0 && nowMs() - shownSinceMs >= steadyMs) {
            run.screenMs = shownSinceMs;
            break;
        }
        QThread::usleep(500);
    }
    if (run.screenMs < 0) {
        std::fprintf(stderr, "%s showed no screen in %lld s:\n%s\n", qPrintable(program), giveUpMs / 1000,
                     output.left(2000).constData());
    }
    if (window && !picture.isEmpty()) {
        QImage shown = screen.grab(*window);
        QPainter marks(&shown);
        marks.setPen(Qt::red);
        marks.drawEllipse(probe->point, 6, 6);
        if (probe->background) {
            marks.drawEllipse(*probe->background, 6, 6);
        }
        shown.save(picture);
    }
    process.kill();
    process.waitForFinished(5000);
    return run;
}

QByteArray loadAverage() {
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll() : QByteArrayLiteral("?\n");
}

double median(QList<double> values) {
    values.removeIf([](double v) { return v < 0; });
    if (values.isEmpty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QList<double> ratios(const QList<Run>& a, const QList<Run>& b, double Run::*figure) {
    QList<double> result;
    for (qsizetype at = 0; at < std::min(a.size(), b.size()); ++at) {
        if (a[at].*figure > 0 && b[at].*figure > 0) {
            result << a[at].*figure / (b[at].*figure);
        }
    }
    return result;
}

QList<double> figures(const QList<Run>& runs, double Run::*figure) {
    QList<double> result;
    for (const Run& run : runs) {
        result << run.*figure;
    }
    return result;
}

void copyFolder(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// A data folder as the user has it: nothing yet (first run), or what the first run left (the
// language chosen, the installation's yt-dlp put in place as the managed one) and `downloads`
// downloads in the database.
void prepareUser(const QString& appData, bool returning, int downloads) {
    if (!returning) {
        return;
    }
    qputenv("APPDATA", appData.toUtf8());
    const auto store = PreferenceFile::open(PreferenceFile::defaultPath());
    store->set(preferenceKey(PreferenceKeys::languageSetupComplete), true);
    YtDlpManagerSettings toolSettings;
    toolSettings.bundledFolder = QStringLiteral(BUNDLED_TOOLS_FOLDER);
    YtDlpManager tools(toolSettings);
    if (!QCoro::waitFor(tools.ensureBundledBootstrapReady())) {
        std::fprintf(stderr, "The bundled yt-dlp could not be put in place\n");
    }
    DatabaseService database;
    QCoro::waitFor(database.database());
    QCoro::waitFor(database.close());
    if (downloads > 0) {
        download_history::fill(
            QDir(AppFolders::appDataFolder()).filePath(QString::fromLatin1(DatabaseService::fileName)), downloads);
    }
}

struct UserState {
    const char* name;
    const char* label;
    bool returning;
    int downloads;
    ProbeOf probe;
};

struct Program {
    const char* name;
    QString path;
    QStringList arguments;
    bool ours;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.addOptions({{QStringLiteral("rounds"), QStringLiteral("Rounds."), QStringLiteral("N"), QStringLiteral("7")},
                        {QStringLiteral("backend"), QStringLiteral("Only this backend."), QStringLiteral("NAME")},
                        {QStringLiteral("state"), QStringLiteral("Only this user state."), QStringLiteral("NAME")},
                        {QStringLiteral("pictures"), QStringLiteral("Pictures go here."), QStringLiteral("FOLDER")}});
    options.process(application);
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        // Without a session bus every start would pay for launching one.
        std::fprintf(stderr, "Run under an X server and a session bus: xvfb-run -a dbus-run-session %s\n", argv[0]);
        return 2;
    }
    const ScreenProbe screen;
    if (!screen.isOpen()) {
        std::fprintf(stderr, "The X server cannot be read\n");
        return 2;
    }
    const int rounds = std::max(1, options.value(QStringLiteral("rounds")).toInt());
    const QString pictures = options.value(QStringLiteral("pictures"));
    if (!pictures.isEmpty()) {
        QDir().mkpath(pictures);
    }
    // Caches (fontconfig's, the GL shader cache) are warm as a returning user's are; only the
    // application's data folder is new for every run.
    const TempAppData user;
    const QString peer = QStandardPaths::findExecutable(QStringLiteral("youtubedl-gui"));
    QList<Program> programs{{"Tavrane", QStringLiteral(TAVRANE_PROGRAM), {}, true},
                            {"bare window", QStringLiteral(BARE_WINDOW_PROGRAM), {}, false},
                            {"stack floor", QStringLiteral(STACK_FLOOR_PROGRAM), {}, false}};
    constexpr qsizetype tavraneAt = 0;
    constexpr qsizetype bareAt = 1;
    constexpr qsizetype floorAt = 2;
    const qsizetype peerAt = peer.isEmpty() ? -1 : programs.size();
    if (!peer.isEmpty()) {
        programs.append({"youtubedl-gui", peer, {}, false});
    }
    const QList<UserState> states{{"first", "first run", false, 0, continueButton},
                                  {"returning", "returning", true, 0, heroCardIcon},
                                  {"history", "100,000", true, download_history::typicalSize, heroCardIcon}};

    std::printf("load average at start: %s", loadAverage().constData());
    std::printf("%-9s %-10s %-14s %11s %11s %11s %9s %9s\n", "backend", "user", "program", "screen ms", "1st swap ms",
                "memory MB", "x bare", "x peer");
    for (const QString& backend : {QString(), QStringLiteral("software")}) {
        const QString backendName = backend.isEmpty() ? QStringLiteral("default") : backend;
        if (options.isSet(QStringLiteral("backend")) && options.value(QStringLiteral("backend")) != backendName) {
            continue;
        }
        for (const UserState& state : states) {
            if (options.isSet(QStringLiteral("state")) &&
                options.value(QStringLiteral("state")) != QLatin1String(state.name)) {
                continue;
            }
            const QTemporaryDir stateFolder;
            prepareUser(stateFolder.path(), state.returning, state.downloads);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                               QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
            if (!backend.isEmpty()) {
                environment.insert(QStringLiteral("QT_QUICK_BACKEND"), backend);
            }
            QList<QList<Run>> runs(programs.size());
            // One warm-up round (the file cache), then the counted ones, the programs in turn.
            for (int round = -1; round < rounds; ++round) {
                for (qsizetype at = 0; at < programs.size(); ++at) {
                    const Program& program = programs[at];
                    const QTemporaryDir runFolder;
                    copyFolder(stateFolder.path(), runFolder.path());
                    environment.insert(QStringLiteral("APPDATA"), runFolder.path());
                    const QString picture =
                        round == 0 && !pictures.isEmpty()
                            ? QDir(pictures).filePath(QStringLiteral("%1-%2-%3.png")
                                                          .arg(backendName, QLatin1String(state.name),
                                                               QString::fromLatin1(program.name).replace(u' ', u'-')))
                            : QString();
                    const Run run = runOnce(screen, program.path, program.arguments, environment,
                                            program.ours ? state.probe : ProbeOf(middleOf), picture);
                    if (round >= 0) {
                        runs[at] << run;
                    }
                }
            }
            for (qsizetype at = 0; at < programs.size(); ++at) {
                const QList<Run>& own = runs[at];
                const double toBare = at == bareAt ? -1 : median(ratios(own, runs[bareAt], &Run::screenMs));
                const double toPeer =
                    at == peerAt || peerAt < 0 ? -1 : median(ratios(own, runs[peerAt], &Run::screenMs));
                std::printf("%-9s %-10s %-14s %11.0f %11.0f %11.0f %9.2f %9.2f\n", qPrintable(backendName), state.label,
                            programs[at].name, median(figures(own, &Run::screenMs)),
                            median(figures(own, &Run::firstSwapMs)), median(figures(own, &Run::residentMb)), toBare,
                            toPeer);
            }
            std::printf("%-9s %-10s memory / bare window: Tavrane %.2f, stack floor %.2f\n", qPrintable(backendName),
                        state.label, median(ratios(runs[tavraneAt], runs[bareAt], &Run::residentMb)),
                        median(ratios(runs[floorAt], runs[bareAt], &Run::residentMb)));
            std::fflush(stdout);
        }
    }
    std::printf("load average at end: %s", loadAverage().constData());
    return 0;
}
