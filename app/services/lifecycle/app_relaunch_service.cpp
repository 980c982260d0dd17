/*
 * Starts a detached copy of the program, waits a short delay, then ends this process through the
 * registered quit handler or ProcessExit. The order matters: the current run gives up nothing
 * until the new process has started.
 */
#include "services/lifecycle/app_relaunch_service.h"

#include "services/lifecycle/process_exit.h"
#include "shared/utils/app_errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <qcoro/qcorotimer.h>

AppRelaunchService::AppRelaunchService(QString executablePath, std::chrono::milliseconds quitDelay)
    : _executablePath(std::move(executablePath)), _quitDelay(quitDelay) {}

AppRelaunchService& AppRelaunchService::instance() {
    static AppRelaunchService service;
    return service;
}

void AppRelaunchService::registerDesktopQuitHandler(QuitHandler handler) {
    _desktopQuitHandler = std::move(handler);
}

void AppRelaunchService::unregisterDesktopQuitHandler() {
    _desktopQuitHandler = nullptr;
}

QCoro::Task<> AppRelaunchService::relaunch() {
    const QFileInfo executable(_executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : _executablePath);
    const QString program = executable.absoluteFilePath();
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(executable.absolutePath());
    // The null device for all three streams keeps the new process from depending on this one's
    // console or pipes, which may vanish with it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        throw ProcessError(QStringLiteral("The application could not be started again"), program);
    }
    // The handler is looked up only after this wait, so one registered or withdrawn in the
    // meantime counts.
    co_await QCoro::sleepFor(_quitDelay);
    // The handler may be taken back while it runs; keep this call's copy alive.
    const QuitHandler handler = _desktopQuitHandler;
    if (handler) {
        co_await handler();
    } else {
        ProcessExit::exit(0);
    }
}
