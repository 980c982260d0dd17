#include "process_end_wait.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Without a process file descriptor (kernels before 5.3): ask the kernel every 50 ms whether the
// process is still there. A process of another user answers EPERM and counts as running.
bool pollUntilGone(pid_t pid, Clock::time_point deadline) {
    while (true) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds limit) {
    if (pid <= 0) {
        return true;
    }
    const Clock::time_point deadline = Clock::now() + limit;
#ifdef SYS_pidfd_open
    const long descriptor = ::syscall(SYS_pidfd_open, pid, 0);
    if (descriptor >= 0) {
        pollfd watched{static_cast<int>(descriptor), POLLIN, 0};
        int ready = 0;
        do {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            ready = ::poll(&watched, 1, static_cast<int>(std::max<long long>(0, left.count())));
        } while (ready < 0 && errno == EINTR);
        ::close(watched.fd);
        return ready > 0;
    }
    if (errno == ESRCH) {
        return true;
    }
#endif
    return pollUntilGone(pid, deadline);
}
