#pragma once

#include "shared/utils/shared_run.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

// One tool's preparation that concurrent callers share. A caller that arrives while a
// preparation is under way (an inspection started again right after the previous one was
// cancelled) waits for the same answer instead of starting a second install beside the first,
// and hears the run's progress and status texts from then on, as does every caller still waiting.
class SharedToolPreparation {
public:
    using Progress = std::function<void(double percent)>;
    using Status = std::function<void(const QString& text)>;
    using Start = std::function<QCoro::Task<bool>(Progress onProgress, Status onStatus)>;

    SharedToolPreparation();

    QCoro::Task<bool> join(Progress onProgress, Status onStatus, Start start);
    bool pending() const { return _run.pending(); }

private:
    struct Listener {
        quint64 id;
        Progress progress;
        Status status;
    };
    using Listeners = QList<Listener>;

    std::shared_ptr<Listeners> _listeners;
    SharedRun<bool> _run;
    quint64 _nextId = 1;
};
