/*
 * Starts an Xvfb process on a display number that looks free and waits until clients can connect
 * to it. The constructor does not throw when it fails: the display stays at -1, so callers ask
 * isRunning before they use the session. A child process reaches the server through the variables
 * that environment sets.
 */
#include "support/xvfb_session.h"

#include "support/await.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace test_support {

namespace {
// Either trace counts as taken: the lock file or the socket of an X server.
bool displayTaken(int display) {
    return QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)) ||
           QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));
}
}  // namespace

XvfbSession::XvfbSession(const QString& screen) {
    // Spread concurrent test processes over different displays, then skip taken ones.
    const int start = 100 + static_cast<int>(QCoreApplication::applicationPid() % 400);
    for (int candidate = start; candidate < start + 200; ++candidate) {
        if (displayTaken(candidate)) {
            continue;
        }
        const QStringList arguments{
            QStringLiteral(":%1").arg(candidate), QStringLiteral("-screen"), QStringLiteral("0"), screen,
            QStringLiteral("-nolisten"),          QStringLiteral("tcp")};
        _server.start(QStringLiteral("Xvfb"), arguments);
        if (!_server.waitForStarted(int(patient(std::chrono::seconds(5)).count()))) {
            // A program that cannot be started would fail on the other displays too, so the search
            // ends here.
            return;
        }
        QDeadlineTimer deadline(patient(std::chrono::seconds(10)));
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(candidate);
        // A started process is not yet a listening one; the socket's appearance shows that clients
        // can connect. The loop also ends early if the server exits.
        while (!deadline.hasExpired() && _server.state() == QProcess::Running && !QFile::exists(socket)) {
            QThread::msleep(20);
        }
        if (_server.state() == QProcess::Running && QFile::exists(socket)) {
            _display = candidate;
            return;
        }
        _server.waitForFinished(1000);  // lost a race for the display: try the next one
    }
}

XvfbSession::~XvfbSession() {
    if (_server.state() != QProcess::NotRunning) {
        _server.terminate();
        if (!_server.waitForFinished(5000)) {
            _server.kill();
            _server.waitForFinished(5000);
        }
    }
}

QProcessEnvironment XvfbSession::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Without this, a child could still find the developer's Wayland session.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

}  // namespace test_support
