/*
 * Arms the process-wide listing fault on construction and disarms it on destruction.
 */
#include "support/failed_listing/failed_listing.h"

#include "failed_listing_fault.h"

#include <QFile>

namespace test_support {

FailedListing::FailedListing(const QString& path, int error, Stage stage) {
    // The fault compares paths as bytes, so the name takes the file system's encoding.
    failed_listing::arm(QFile::encodeName(path).toStdString(), error, stage == Stage::opening);
}

FailedListing::~FailedListing() {
    failed_listing::disarm();
}

int FailedListing::failures() const {
    return failed_listing::failures();
}

}  // namespace test_support
