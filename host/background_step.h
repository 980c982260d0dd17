#pragma once

#include <functional>
#include <thread>

// One step of the program's start run on a thread of its own, so that it overlaps what the UI
// thread does meanwhile instead of adding to the time before the first frame. The step is waited
// for before what depends on it, and at the latest when this object ends.
class BackgroundStep {
public:
    explicit BackgroundStep(std::function<void()> work);
    ~BackgroundStep();
    BackgroundStep(const BackgroundStep&) = delete;
    BackgroundStep& operator=(const BackgroundStep&) = delete;

    // Returns once the step has ended.
    void wait();

private:
    std::thread _thread;
};
