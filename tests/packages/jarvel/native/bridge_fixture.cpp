/*
 * Runs scripts against one bridge runtime per test and turns values and errors into strings the
 * tests can compare. The bridge calls a static function, which finds the running test through
 * `current`, records the event and lets `onEvent` answer. `current` is therefore set before the
 * runtime is made and cleared only after it is freed, since freeing can still raise events.
 */
#include "bridge_fixture.h"

#include <cstdlib>

BridgeFixture* BridgeFixture::current = nullptr;

void* BridgeFixture::channel(void* first, intptr_t type, void* argument) {
    Event event{type, first, argument};
    // Recorded before the handler runs, so an event counts even when `onEvent` is empty.
    current->events.push_back(event);
    return current->onEvent ? current->onEvent(event) : nullptr;
}

void BridgeFixture::SetUp() {
    current = this;
    runtime = jsNewRuntime(&BridgeFixture::channel, 0);
    ASSERT_NE(runtime, nullptr);
    context = jsNewContext(runtime);
    ASSERT_NE(context, nullptr);
}

void BridgeFixture::TearDown() {
    if (context) {
        jsFreeContext(context);
    }
    if (runtime) {
        jsFreeRuntime(runtime);
    }
    current = nullptr;
}

JSValue* BridgeFixture::eval(const std::string& source, int32_t flags) {
    return jsEval(context, source.c_str(), source.size(), "<test>", flags);
}

std::string BridgeFixture::text(JSValue* value) {
    const char* converted = jsToCString(context, value);
    if (!converted) {
        return "<no text>";
    }
    std::string result(converted);
    jsFreeCString(context, converted);
    return result;
}

std::string BridgeFixture::pendingError() {
    JSValue* error = jsGetException(context);
    std::string result = text(error);
    jsFreeValue(context, error, 1);
    return result;
}

std::string BridgeFixture::run(const std::string& source) {
    JSValue* result = eval(source);
    std::string answer = jsIsException(result) ? "throw: " + pendingError() : text(result);
    jsFreeValue(context, result, 1);
    return answer;
}

void BridgeFixture::drainJobs() {
    // Stops at 0, when no job is left, and also at a negative result, so jobs queued behind a
    // failing one may remain.
    while (jsExecutePendingJob(runtime) > 0) {
    }
}

void BridgeFixture::setGlobal(const char* name, JSValue* value) {
    JSValue* global = eval("globalThis");
    JSValue* key = jsNewString(context, name);
    uint32_t atom = jsValueToAtom(context, key);
    jsDefinePropertyValue(context, global, atom, value, 7);
    free(value);  // the property owns the value now; the box was allocated by the bridge's C heap
    jsFreeAtom(context, atom);
    jsFreeValue(context, key, 1);
    jsFreeValue(context, global, 1);
}
