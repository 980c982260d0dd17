#pragma once

#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/kept_log_level.h"

#include <QStringList>

// Opens the application log at level trace for one test (in the folders of the test's
// TempAppData) and reads back what was written, as "message | error" lines. The level it found is
// put back when it goes.
class LogCapture {
public:
    LogCapture() {
        test_support::await(AppLogger::initialize());
        AppLogger::setCurrentLevel(LogLevel::trace);
    }
    ~LogCapture() { AppLogger::close(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const {
        AppLogger::flush();
        QStringList result;
        for (const AppLogEntry& entry : test_support::await(AppLogger::getLogEntries())) {
            result << entry.message() + (entry.error() ? QStringLiteral(" | ") + *entry.error() : QString());
        }
        return result;
    }

private:
    test_support::KeptLogLevel _level;
};
