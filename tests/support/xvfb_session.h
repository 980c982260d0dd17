#pragma once

#include <QProcess>
#include <QString>

// A private X server (Xvfb) for tests that need a real window system. The display is free and
// the server ends with the object.
namespace test_support {

class XvfbSession {
public:
    explicit XvfbSession(const QString& screen = QStringLiteral("1280x1024x24"));
    ~XvfbSession();

    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool isRunning() const { return _server.state() == QProcess::Running && _display >= 0; }
    // The value for DISPLAY, e.g. ":93".
    QString display() const { return QStringLiteral(":%1").arg(_display); }
    // An environment for a child process: this display, the xcb platform.
    QProcessEnvironment environment() const;

private:
    QProcess _server;
    int _display = -1;
};

}  // namespace test_support
