// Puts the log's level back as it found it when it goes: a test that sets the level, or whose
// holders set it from a stored choice as the program does, leaves it to the tests after it in the
// same process as it was. Declared before what it guards, so that it goes after it.
#pragma once

#include "shared/log/app_logger.h"

namespace test_support {

class KeptLogLevel {
public:
    KeptLogLevel() : _level(AppLogger::currentLevel()) {}
    ~KeptLogLevel() { AppLogger::setCurrentLevel(_level); }
    KeptLogLevel(const KeptLogLevel&) = delete;
    KeptLogLevel& operator=(const KeptLogLevel&) = delete;

private:
    LogLevel _level;
};

}  // namespace test_support
