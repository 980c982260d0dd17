#include "services/downloader/shared_tool_preparation.h"

#include <exception>

SharedToolPreparation::SharedToolPreparation() : _listeners(std::make_shared<Listeners>()) {}

QCoro::Task<bool> SharedToolPreparation::join(Progress onProgress, Status onStatus, Start start) {
    const quint64 id = _nextId++;
    std::shared_ptr<Listeners> listeners = _listeners;
    listeners->append({id, std::move(onProgress), std::move(onStatus)});
    // The run tells whoever waits at the moment; a copy of the list, since a listener may leave
    // while it is told.
    const Progress broadcastProgress = [listeners](double percent) {
        for (const Listener& listener : Listeners(*listeners)) {
            if (listener.progress) {
                listener.progress(percent);
            }
        }
    };
    const Status broadcastStatus = [listeners](const QString& text) {
        for (const Listener& listener : Listeners(*listeners)) {
            if (listener.status) {
                listener.status(text);
            }
        }
    };
    const auto leave = [listeners, id] {
        listeners->removeIf([id](const Listener& listener) { return listener.id == id; });
    };
    // Named first: g++ 12 mishandles temporaries with destructors inside a co_await expression.
    const std::function<QCoro::Task<bool>()> run = [start, broadcastProgress, broadcastStatus] {
        return start(broadcastProgress, broadcastStatus);
    };
    try {
        const bool ready = co_await _run.join(run);
        leave();
        co_return ready;
    } catch (...) {
        leave();
        throw;
    }
}
