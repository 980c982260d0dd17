#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "support/await.h"

// A real GNOME Keyring on the private test bus, its login collection created and unlocked with a
// password given on its standard input (no prompt needs a screen). Its files go into the test's
// own XDG folders. Stopped when the object goes.
class KeyringDaemon {
public:
    static bool installed() {
        return !QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty();
    }

    enum class Unlock { yes, no };

    // Starts the daemon and waits until it owns the Secret Service name; false when it did not.
    // Without unlocking, a login collection made earlier stays locked.
    bool start(const QString& runtimeDir, Unlock unlock = Unlock::yes) {
        QDir().mkpath(runtimeDir);
        QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        _process.setProcessEnvironment(environment);
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--foreground"), QStringLiteral("--components=secrets")};
        if (unlock == Unlock::yes) {
            arguments << QStringLiteral("--unlock");
        }
        _process.start(QStringLiteral("gnome-keyring-daemon"), arguments);
        if (!_process.waitForStarted(5000)) {
            return false;
        }
        if (unlock == Unlock::yes) {
            _process.write("test-keyring-password");
        }
        _process.closeWriteChannel();
        return test_support::waitUntil([] { return ownsSecretsName(); }, std::chrono::seconds(10));
    }

    void stop() {
        if (_process.state() != QProcess::NotRunning) {
            _process.terminate();
            _process.waitForFinished(5000);
        }
        test_support::waitUntil([] { return !ownsSecretsName(); }, std::chrono::seconds(5));
    }

    ~KeyringDaemon() { stop(); }

    static bool ownsSecretsName() {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.secrets"));
    }

private:
    QProcess _process;
};
