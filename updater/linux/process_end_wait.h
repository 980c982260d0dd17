#pragma once

#include <sys/types.h>

#include <chrono>

// Waits until the process `pid` has ended, at most `limit`. True when it has ended (or never
// existed); false when it is still running after the limit. A process id of 0 or less names no
// process and is not waited for.
bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds limit);
