// What the user waits for at start: the time from starting the program to its first drawn frame,
// and the memory the process holds at that moment. The program is started as the host starts it
// (the same start-up document, the build's data folder) several times; each run reports the
// moment of its first frame on the monotonic clock, which the parent compares with the moment it
// started the run. The median of the counted runs is printed.
// Run: xvfb-run -a env QT_QUICK_BACKEND=software build/debug/bench/startup_first_frame_bench [runs [data folder]]
// (another build's data folder compares two builds; give LD_LIBRARY_PATH that folder as well).

#include "core/utils/app_assets.h"
#include "support/temp_app_data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKilobytes(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':')) {
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// One start of the program: the host's own start-up, ended right after the first frame.
int runOnce(int argc, char** argv, const QString& dataFolder) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrane"));
    QApplication::setOrganizationName(QStringLiteral("com.kovra"));
    // The data folder stands where the program's stands beside the program.
    AppAssets::setDataFolder(dataFolder);
    QQmlApplicationEngine engine;
    engine.addImportPath(QDir(dataFolder).filePath(QStringLiteral("qml")));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, [](QObject* object) {
        QQuickWindow* window = object ? object->findChild<QQuickWindow*>() : nullptr;
        if (!window) {
            return;
        }
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
            std::printf("first-frame %lld rss %lld hwm %lld\n", static_cast<long long>(monotonicNanoseconds()),
                        static_cast<long long>(statusKilobytes("VmRSS")), static_cast<long long>(statusKilobytes("VmHWM")));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }, Qt::SingleShotConnection);
    });
    engine.loadData(QByteArrayLiteral("import Tavrane.App\nProviderScope { Main {} }\n"),
                    QUrl::fromLocalFile(QDir(dataFolder).filePath(QStringLiteral("host.qml"))));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    return QApplication::exec();
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && QByteArray(argv[1]) == "--once") {
        return runOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    const QString dataFolder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(TAVRANE_BINARY_DIR "/data");
    // The runs start from a fresh user folder each time: no settings, no downloads.
    QTextStream out(stdout);
    std::vector<double> milliseconds;
    std::vector<qint64> rss;
    std::vector<qint64> peak;
    // One run first that is not counted: it fills the system's file caches.
    for (int run = -1; run < runs; ++run) {
        TempAppData appData;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const qint64 started = monotonicNanoseconds();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once"), dataFolder});
        if (!child.waitForFinished(60'000) || child.exitCode() != 0) {
            out << "run " << run << " failed\n";
            return 1;
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() < 6 || fields[0] != "first-frame") {
            out << "run " << run << " reported no frame\n";
            return 1;
        }
        if (run < 0) {
            continue;
        }
        milliseconds.push_back(double(fields[1].toLongLong() - started) / 1e6);
        rss.push_back(fields[3].toLongLong());
        peak.push_back(fields[5].toLongLong());
        out << "run " << run << ": first frame " << milliseconds.back() << " ms, resident " << rss.back()
            << " kB, peak " << peak.back() << " kB\n";
    }
    out << "median of " << runs << ": first frame " << median(milliseconds) << " ms, resident " << median(rss)
        << " kB, peak " << median(peak) << " kB\n";
    return 0;
}
