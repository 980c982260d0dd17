#include "support/child_processes.h"

#include "support/await.h"

#include <QDir>
#include <QFile>

namespace test_support {

std::optional<QStringList> childProcesses() {
    // Each thread keeps its own list: a child belongs to the thread that started it.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty()) {
        return std::nullopt;
    }
    QStringList children;
    for (const QString& thread : threads) {
        QFile list(tasks.filePath(thread + QStringLiteral("/children")));
        if (!list.open(QIODevice::ReadOnly)) {
            if (!QDir(tasks.filePath(thread)).exists()) {
                continue;  // the thread ended since the listing
            }
            return std::nullopt;
        }
        children << QString::fromLatin1(list.readAll()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return children;
}

bool waitForChildProcessesToEnd(std::chrono::milliseconds limit) {
    bool unreadable = false;
    const bool ended = waitUntil(
        [&unreadable] {
            const std::optional<QStringList> children = childProcesses();
            unreadable = !children;
            return unreadable || children->isEmpty();
        },
        limit);
    // A reaped child's end is told to its waiters through the event loop.
    return ended && !unreadable && drainPostedEvents();
}

}  // namespace test_support
