#pragma once

#include <QDir>

#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace test_support {

// For as long as this lives, the process has no free file descriptor: every open() fails with
// EMFILE ("Too many open files"), as when a busy program runs out of them. The soft limit is
// lowered to just above the highest descriptor in use and the free ones below it are taken;
// both are given back afterwards. Files already open stay usable, and a rename, which needs no
// descriptor, still works. Under the sanitizers, the first check of a type (a virtual call on an
// object of a class not met before) needs a pipe: what runs meanwhile should have run before.
class NoFreeFileDescriptors {
public:
    NoFreeFileDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &_saved);
        int highest = 2;
        for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System)) {
            highest = qMax(highest, name.toInt());
        }
        // The listing's own descriptor was the highest in use while it was read; it is free again.
        const rlimit lowered{rlim_t(highest + 1), _saved.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int taken = ::open("/dev/null", O_RDONLY | O_CLOEXEC); taken >= 0;
             taken = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
            _taken.push_back(taken);
        }
    }
    ~NoFreeFileDescriptors() {
        for (const int taken : _taken) {
            ::close(taken);
        }
        ::setrlimit(RLIMIT_NOFILE, &_saved);
    }
    NoFreeFileDescriptors(const NoFreeFileDescriptors&) = delete;
    NoFreeFileDescriptors& operator=(const NoFreeFileDescriptors&) = delete;

private:
    rlimit _saved{};
    std::vector<int> _taken;
};

}  // namespace test_support
