// Usage: update_client_probe <installed program> <package>
// Installs the package the way the running application does: the update client copies the
// installer found beside the program, starts it and ends this process.

#include "services/updater/app_update_service.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: update_client_probe <installed program> <package>\n");
        return 2;
    }
    AppUpdateSettings settings;
    settings.executablePath = QString::fromLocal8Bit(argv[1]);
    try {
        QCoro::waitFor(AppUpdateService(settings).install(QString::fromLocal8Bit(argv[2])));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "install failed: %s\n", error.what());
        return 3;
    }
    return 4;  // the update client ends the process itself
}
