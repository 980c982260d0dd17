#include "services/lifecycle/process_exit.h"

#include "shared/log/app_logger.h"

#include <cstdlib>

namespace ProcessExit {

namespace {
Handler& installed() {
    static Handler handler;
    return handler;
}
}  // namespace

void exit(int exitCode) {
    if (const Handler& handler = installed()) {
        handler(exitCode);
        return;
    }
    AppLogger::flush();
    std::_Exit(exitCode);
}

Handler setHandler(Handler handler) {
    Handler previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

}  // namespace ProcessExit
