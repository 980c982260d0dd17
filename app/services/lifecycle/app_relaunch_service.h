#pragma once

#include <QString>

#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

// Starts a fresh instance of the application and ends the current one, through the shell's
// graceful quit routine when the shell has handed one over, else at once.
class AppRelaunchService {
public:
    using QuitHandler = std::function<QCoro::Task<>()>;

    // `executablePath` names the program to start (empty: this process's executable).
    explicit AppRelaunchService(QString executablePath = {},
                                std::chrono::milliseconds quitDelay = std::chrono::milliseconds(180));

    static AppRelaunchService& instance();

    void registerDesktopQuitHandler(QuitHandler handler);
    void unregisterDesktopQuitHandler();

    // Fails (ProcessError) when the new instance cannot be started; the current run then goes on.
    QCoro::Task<> relaunch();

private:
    QString _executablePath;
    std::chrono::milliseconds _quitDelay;
    QuitHandler _desktopQuitHandler;
};
