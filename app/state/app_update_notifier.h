#pragma once

#include "state/app_update_state.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

class AppUpdateClient;
class StorageService;

// The one state holder of the application's self-update: runs check, download and install one
// at a time, publishes their progress as an AppUpdateState, keeps the two user switches in the
// preference store and turns failures into short user texts. Every change of state emits
// stateChanged once.
class AppUpdateNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once for the run by the composition root")
    Q_PROPERTY(AppUpdateStageEnum::AppUpdateStage stage READ stage NOTIFY stateChanged)
    Q_PROPERTY(QString stageText READ stageText NOTIFY stateChanged)
    Q_PROPERTY(bool automaticChecks READ automaticChecks NOTIFY stateChanged)
    Q_PROPERTY(bool backgroundDownloads READ backgroundDownloads NOTIFY stateChanged)
    Q_PROPERTY(QString currentVersion READ currentVersion NOTIFY stateChanged)
    Q_PROPERTY(QString releaseVersion READ releaseVersion NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(bool platformSupported READ platformSupported CONSTANT)

public:
    using ClientSource = std::function<AppUpdateClient&()>;
    // Asked right before the installer starts (it ends this program): false keeps the program
    // running and the package ready.
    using InstallGate = std::function<QCoro::Task<bool>()>;

    // The client is asked for at each use; the switches live in `storage`.
    AppUpdateNotifier(ClientSource client, StorageService& storage, QObject* parent = nullptr);

    const AppUpdateState& state() const { return _state; }
    // The initial state, read from the two preferences.
    AppUpdateState build() const;
    // Builds the state again from the preferences (after a settings import).
    void invalidate();

    QCoro::Task<> startAutomaticCheck();
    QCoro::Task<> checkForUpdates(bool downloadWhenAvailable = false);
    QCoro::Task<> downloadUpdate();
    QCoro::Task<bool> installUpdate();
    QCoro::Task<bool> downloadAndInstallUpdate();
    QCoro::Task<> setAutomaticChecks(bool enabled);
    QCoro::Task<> setBackgroundDownloads(bool enabled);
    // The shell's question before an install ends the program (running downloads); none: no
    // question.
    void setInstallGate(InstallGate gate) { _installGate = std::move(gate); }

    // Self-update is offered on every platform this program runs on.
    bool platformSupported() const { return true; }

    // The user text for a failure of a check, download or install.
    static QString friendlyError(const std::exception_ptr& error);

    AppUpdateStage stage() const { return _state.stage; }
    QString stageText() const { return appUpdateStageText(_state.stage); }
    bool automaticChecks() const { return _state.automaticChecks; }
    bool backgroundDownloads() const { return _state.backgroundDownloads; }
    QString currentVersion() const { return _state.currentVersion; }
    QString releaseVersion() const { return _state.release ? _state.release->version : QString(); }
    double progress() const { return _state.progress; }
    QString message() const { return _state.message.value_or(QString()); }

signals:
    void stateChanged();
    // An install its gate let through did not start the installer, so the program goes on:
    // what the gate stopped for it is to be undone.
    void installFailedToStart();

private:
    QCoro::Task<> downloadRelease(AppRelease release);
    void update(const AppUpdateState::Changes& changes);
    void setState(AppUpdateState state);

    ClientSource _client;
    StorageService& _storage;
    AppUpdateState _state;
    bool _busy = false;
    bool _installWhenReady = false;
    InstallGate _installGate;
};
