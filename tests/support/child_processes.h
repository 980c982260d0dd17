// The child processes a test program has started: a test that ends while a page's tool still
// runs waits here until the tool has ended, so that the work waiting for it finishes rather than
// staying suspended past the test.
#pragma once

#include <QStringList>

#include <chrono>
#include <optional>

namespace test_support {

// The process ids of this program's children that are not reaped yet (ended ones included);
// none when the system's process table cannot be read.
std::optional<QStringList> childProcesses();

// Until every child process has ended and been reaped, and what its end set going has run. False
// when one is left after the limit, or when the process table cannot be read.
bool waitForChildProcessesToEnd(std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace test_support
