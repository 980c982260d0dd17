// Starts the tool named on its command line (with the tool's arguments) in a process tree of its
// own, as the program starts yt-dlp, prints the tool's process id and waits until it is killed.

#include "platform/child_process_tree.h"
#include "platform/tool_process.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        return 2;
    }
    QProcess tool;
    tool.setProgram(arguments.takeFirst());
    tool.setArguments(arguments);
    tool.setStandardInputFile(QProcess::nullDevice());
    ChildProcessTree tree(tool);
    if (!QCoro::waitFor(ToolProcess::start(tool))) {
        return 1;
    }
    tree.adopt();
    std::printf("%lld\n", static_cast<long long>(tool.processId()));
    std::fflush(stdout);
    return application.exec();
}
