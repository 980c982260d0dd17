/*
 * Arms one process-wide fault in the constructor of either guard and disarms it in the destructor.
 * Neither guard keeps state of its own: opens() and checks() read the same counter, which counts
 * whichever kind was armed.
 */
#include "support/failed_open/failed_open.h"

#include "failed_open_fault.h"

#include <QFile>

namespace test_support {

FailedOpen::FailedOpen(const QString& path, int error, int nth) {
    failed_open::arm(QFile::encodeName(path).toStdString(), error, nth);
}

FailedOpen::~FailedOpen() {
    failed_open::disarm();
}

int FailedOpen::opens() const {
    return failed_open::seen();
}

FailedCheck::FailedCheck(const QString& path, int error, int nth, Lasting lasting) {
    failed_open::arm(QFile::encodeName(path).toStdString(), error, nth, failed_open::Calls::checks,
                     lasting == Lasting::yes);
}

FailedCheck::~FailedCheck() {
    failed_open::disarm();
}

int FailedCheck::checks() const {
    return failed_open::seen();
}

}  // namespace test_support
