#pragma once

#include <chrono>

#include <qcoro/qcorotask.h>

// Runs the event loop here until `task` has completed or `limit` has passed; true when it
// completed. Only for the few places that cannot await, such as the last moment before the
// program ends; a task still running at the limit goes on by itself.
bool runUntilDone(QCoro::Task<> task, std::chrono::milliseconds limit);
