#pragma once

#include "jarvel_bridge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One runtime and context of the bridge whose channel events go to `onEvent` (answering null when
// it is not set), with helpers that release what they hand out.
class BridgeFixture : public ::testing::Test {
protected:
    struct Event {
        intptr_t type;
        void* first;
        void* argument;
    };

    void SetUp() override;
    void TearDown() override;

    // Evaluates global code; the caller owns the box.
    JSValue* eval(const std::string& source, int32_t flags = 0);
    // The string form of a value (the box stays the caller's).
    std::string text(JSValue* value);
    // The string form of the pending exception, which is cleared.
    std::string pendingError();
    // Evaluates and gives the result's string form (or "throw: " and the error's).
    std::string run(const std::string& source);
    // Runs every pending job.
    void drainJobs();
    void setGlobal(const char* name, JSValue* value);

    JSRuntime* runtime = nullptr;
    JSContext* context = nullptr;
    std::vector<Event> events;
    std::function<void*(const Event&)> onEvent;

private:
    static void* channel(void* first, intptr_t type, void* argument);
    static BridgeFixture* current;
};
