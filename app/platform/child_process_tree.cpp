/*
 * Keeps the timing of a stop and leaves the signalling to the system methods. A request starts the
 * grace timer, whose timeout kills the tree, while end() polls until nothing runs.
 */
#include "platform/child_process_tree.h"

#include <qcoro/qcorotimer.h>

ChildProcessTree::ChildProcessTree(QProcess& process, std::chrono::milliseconds grace)
    : _process(process), _grace(grace) {
    _graceTimer.setSingleShot(true);
    QObject::connect(&_graceTimer, &QTimer::timeout, &_graceTimer, [this] { kill(); });
    systemPrepare();
}

ChildProcessTree::~ChildProcessTree() {
    systemRelease();
}

void ChildProcessTree::adopt() {
    systemAdopt();
}

void ChildProcessTree::askToEnd() {
    // A repeated request signals again without restarting the grace, so it cannot postpone the
    // kill.
    if (!_askedAt.isValid()) {
        _askedAt.start();
        _graceTimer.start(_grace);
    }
    systemAskToEnd();
}

void ChildProcessTree::kill() {
    _graceTimer.stop();
    systemKill();
}

bool ChildProcessTree::isGone() const {
    return systemIsGone();
}

QCoro::Task<> ChildProcessTree::end() {
    constexpr std::chrono::milliseconds step{50};
    constexpr std::chrono::milliseconds afterKill{1000};
    askToEnd();
    // Counted from the first request: 3000 + 1000 = 4000 ms with the default grace.
    while (!isGone() && _askedAt.elapsed() < (_grace + afterKill).count()) {
        co_await QCoro::sleepFor(step);
    }
    // Nothing is signalled once the tree is gone: its group id may be given to another process.
    _graceTimer.stop();
}
