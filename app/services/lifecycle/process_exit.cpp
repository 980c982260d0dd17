/*
 * Runs an optional last step, then either calls a replacement handler or ends the process.
 */
#include "services/lifecycle/process_exit.h"

#include "shared/log/app_logger.h"

#include <cstdlib>

namespace ProcessExit {

namespace {
Handler& installed() {
    static Handler handler;
    return handler;
}
std::function<void()>& stepBefore() {
    static std::function<void()> step;
    return step;
}
}  // namespace

void exit(int exitCode) {
    // Works on a copy, so a step may replace itself while running.
    if (const std::function<void()> step = stepBefore()) {
        step();
    }
    if (const Handler& handler = installed()) {
        handler(exitCode);
        return;
    }
    // std::_Exit skips destructors and atexit functions, so whatever the log still holds has to be
    // written out here.
    AppLogger::flush();
    std::_Exit(exitCode);
}

std::function<void()> setStepBeforeExit(std::function<void()> step) {
    std::function<void()> previous = std::move(stepBefore());
    stepBefore() = std::move(step);
    return previous;
}

Handler setHandler(Handler handler) {
    Handler previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

}  // namespace ProcessExit
