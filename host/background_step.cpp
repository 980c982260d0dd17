/*
 * Starts the work at construction; joinable() lets wait() be called repeatedly before the
 * destructor's own call.
 */
#include "background_step.h"

BackgroundStep::BackgroundStep(std::function<void()> work) : _thread(std::move(work)) {}

BackgroundStep::~BackgroundStep() {
    wait();
}

void BackgroundStep::wait() {
    if (_thread.joinable()) {
        _thread.join();
    }
}
