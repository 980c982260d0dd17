// The update installer on Linux: started by the application (a copy of it, outside the
// installation) with --package, --sha256, --target, --pid and --restart; ends with 0 on success
// and 1 after telling the user what failed.

#include "failure_report.h"
#include "update_run.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    std::vector<std::string> commandLine(argv, argv + argc);
    const update_run::Outcome outcome = update_run::run(commandLine);
    for (const QString& note : outcome.notes) {
        std::fprintf(stderr, "Tavrane updater: %s\n", qPrintable(note));
    }
    if (outcome.exitCode != 0) {
        reportFailure(argc, argv, outcome.message, outcome.detail);
    }
    return outcome.exitCode;
}
