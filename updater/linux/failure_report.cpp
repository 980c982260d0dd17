/*
 * Writes the failure to standard error first, so that the line is there even when no dialog can be
 * shown.
 */
#include "failure_report.h"

#include "core/updater_messages.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

void reportFailure(int& argc, char** argv, const QString& message, const QString& detail) {
    std::fprintf(stderr, "%s: %s%s%s\n", updater_messages::title, qPrintable(message), detail.isEmpty() ? "" : " (",
                 detail.isEmpty() ? "" : qPrintable(detail + QLatin1Char(')')));
    // Constructing a QApplication with no display to connect to would normally abort the process.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return;
    }
    QApplication application(argc, argv);
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(updater_messages::title), message, QMessageBox::Ok);
    box.exec();
}
