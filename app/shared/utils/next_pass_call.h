#pragma once

#include <QObject>
#include <QTimer>

// Runs `work` once on the next event-loop pass, however often it is asked for in this one, so
// that changes made together are handled together. `pending` (the caller's own flag, false at
// first) remembers a run already asked for; a run asked for while `work` runs comes on the pass
// after. Nothing runs once `context` is gone.
template <typename Work>
void callOnNextPass(QObject* context, bool& pending, Work work) {
    if (pending) {
        return;
    }
    pending = true;
    QTimer::singleShot(0, context, [&pending, work = std::move(work)] {
        pending = false;
        work();
    });
}
