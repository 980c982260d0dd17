#pragma once

#include <QObject>

// A request to stop work under way, shared by whoever may ask and the work itself: the work
// checks `requested()` before each step and listens to `stopRequested` while it waits.
class StopRequest : public QObject {
    Q_OBJECT
public:
    bool requested() const { return _requested; }
    // Asks once; asking again changes nothing.
    void request() {
        if (!_requested) {
            _requested = true;
            emit stopRequested();
        }
    }

signals:
    void stopRequested();

private:
    bool _requested = false;
};
