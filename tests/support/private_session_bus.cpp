#include "support/private_session_bus.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace test_support {

namespace {

// Set for the program started again inside the private bus.
constexpr const char* kInsideVariable = "TAVRANE_TEST_PRIVATE_SESSION_BUS";

bool& asked() {
    static bool value = false;
    return value;
}

}  // namespace

bool askForPrivateSessionBus() {
    asked() = true;
    return true;
}

void enterPrivateSessionBusIfAsked(char** argv) {
    if (!asked() || std::getenv(kInsideVariable)) {
        return;
    }
    // The program's own file, whatever folder it was started from.
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::perror("cannot find the test program's own file");
        std::exit(1);
    }
    self[length] = '\0';
    setenv(kInsideVariable, "1", 1);
    std::string program = TAVRANE_DBUS_RUN_SESSION;
    // Appended rather than added: g++ 12 at -O2 takes the sum of the two for an overflow.
    std::string config = "--config-file=";
    config += TAVRANE_TEST_SESSION_BUS_CONFIG;
    std::string separator = "--";
    std::vector<char*> arguments{program.data(), config.data(), separator.data(), self};
    for (char** argument = argv + 1; *argument; ++argument) {
        arguments.push_back(*argument);
    }
    arguments.push_back(nullptr);
    execv(program.c_str(), arguments.data());
    std::perror("cannot start the test program on a private session bus (dbus-run-session)");
    std::exit(1);
}

}  // namespace test_support
