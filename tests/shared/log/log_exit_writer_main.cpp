// Logs the number of records given on the command line, then returns from main at once.

#include "shared/log/app_logger.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    AppLogger::setCurrentLevel(LogLevel::trace);
    QCoro::waitFor(AppLogger::initialize());
    for (int i = 0; i < count; ++i) {
        AppLogger::info(QStringLiteral("record %1").arg(i));
    }
    return 0;
}
