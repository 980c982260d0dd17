// The channel: host functions, module requests, unhandled rejections and host-object release.
#include "bridge_fixture.h"

#include <cstring>

using BridgeChannel = BridgeFixture;

namespace {
// The event codes the bridge passes as the channel's `type`; they have to stay equal to the
// bridge's own numbers.
constexpr intptr_t kCall = 0, kModule = 1, kRejection = 2, kRelease = 3;
}

TEST_F(BridgeChannel, ScriptCallsReachTheHostWithTheirArgumentsAndData) {
    std::vector<JSValue*> answers;
    onEvent = [&](const Event& event) -> void* {
        auto* request = static_cast<JarvelCallRequest*>(event.argument);
        std::string joined = text(request->data);
        for (int32_t i = 0; i < *request->argumentCount; ++i) {
            // The arguments lie one after another in 16-byte slots, the size sizeOfJSValue
            // reports, so argument 2 starts at byte 32.
            joined += "|" + text(reinterpret_cast<JSValue*>(reinterpret_cast<char*>(request->arguments) + 16 * i));
        }
        JSValue* answer =
            joined == "data|fail" ? jsThrow(context, request->data) : jsNewString(context, joined.c_str());
        answers.push_back(answer);
        return answer;
    };
    JSValue* data = jsNewString(context, "data");
    setGlobal("host", jsNewCFunction(context, data));
    // The function still reads "data" in the calls below, so it holds a reference of its own.
    jsFreeValue(context, data, 1);

    EXPECT_EQ(run("host.length"), "0");
    EXPECT_EQ(run("host(1, 'zwei', [3])"), "data|1|zwei|3");
    EXPECT_EQ(run("try { host('fail') } catch (e) { 'caught ' + e }"), "caught data");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, kCall);
    EXPECT_EQ(events[0].first, context);
    for (JSValue* answer : answers) {
        free(answer);  // the engine took each answer's value; only the box memory is left
    }
}

TEST_F(BridgeChannel, ModulesAreCompiledFromTheHostsSourceOrRefused) {
    onEvent = [](const Event& event) -> void* {
        if (event.type != kModule) {
            return nullptr;
        }
        // A null answer refuses the module, which makes the import promise reject.
        return std::strcmp(static_cast<const char*>(event.argument), "greeting") == 0
                   ? const_cast<char*>("export const word = 'hello';")
                   : nullptr;
    };
    // The closing 0 gives `run` a plain result to compare; the promise callbacks have not run yet,
    // so `loaded` is only set once the jobs are drained.
    EXPECT_EQ(run("var loaded; import('greeting').then(m => loaded = m.word, e => loaded = 'failed: ' + e); 0"), "0");
    drainJobs();
    EXPECT_EQ(run("loaded"), "hello");
    EXPECT_EQ(run("import('missing').then(m => loaded = 'loaded', e => loaded = 'refused'); 0"), "0");
    drainJobs();
    EXPECT_EQ(run("loaded"), "refused");
    // Flag 1 evaluates the source as a module, where import statements are allowed. Module
    // bindings are not global, so the word is handed over through globalThis.
    JSValue* module = eval("import { word } from 'greeting'; globalThis.fromModule = word;", 1);
    jsFreeValue(context, module, 1);
    drainJobs();
    EXPECT_EQ(run("fromModule"), "hello");
}

TEST_F(BridgeChannel, OnlyUnhandledRejectionsAreReported) {
    std::vector<std::string> reasons;
    onEvent = [&](const Event& event) -> void* {
        if (event.type == kRejection) {
            reasons.push_back(text(static_cast<JSValue*>(event.argument)));
        }
        return nullptr;
    };
    // The first promise has its handler before it is rejected, so only the second one may be
    // reported.
    run("var reject; var p = new Promise((_, r) => reject = r); p.catch(() => 0); reject('handled');"
        "Promise.reject('unhandled'); 0");
    drainJobs();
    ASSERT_EQ(reasons, std::vector<std::string>{"unhandled"});
    // Nothing handles this promise while its script runs. The catch in the next evaluation comes
    // too late to take the report back, hence the count of 2.
    run("var late = Promise.reject('late')");
    run("late.catch(() => 0)");
    drainJobs();
    EXPECT_EQ(reasons.size(), 2u);
}

TEST_F(BridgeChannel, HostObjectsReportTheirReleaseUntilTheRuntimeGoes) {
    const uint32_t classId = jsNewClass(context, "QuelmObject");
    JSValue* object = jsNewObjectClass(context, classId, 77);
    // This was the last reference, so the release is reported during this call, with the opaque
    // word 77 as the argument.
    jsFreeValue(context, object, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, kRelease);
    EXPECT_EQ(events[0].first, runtime);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(events[0].argument), 77u);

    // Only a cycle keeps this one alive past its context, up to the runtime's final collection.
    setGlobal("kept", jsNewObjectClass(context, classId, 78));
    // Deleting both globals leaves the object reachable only from a cycle that reference counting
    // cannot free, so no event has come yet.
    run("var cycle = { host: kept }; cycle.self = cycle; delete globalThis.kept; delete globalThis.cycle; 0");
    EXPECT_EQ(events.size(), 1u);
    jsFreeContext(context);
    // Cleared, like the runtime below, so that TearDown does not free it again.
    context = nullptr;
    jsFreeRuntime(runtime);
    runtime = nullptr;
    // The final collection frees the object without an event: a host hears nothing about objects
    // that go with the runtime.
    EXPECT_EQ(events.size(), 1u);
}
