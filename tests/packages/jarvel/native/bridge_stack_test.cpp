// The engine's stack limit never reaches past the stack the calling thread really has: deep
// recursion ends in a RangeError, also when the limit asked for is larger than that stack.
#include "bridge_fixture.h"

#include <pthread.h>

#include <string>

namespace {

struct Recursion {
    size_t requestedLimit;
    std::string outcome;
};

void* recurseOnThisThread(void* argument) {
    auto* recursion = static_cast<Recursion*>(argument);
    JSRuntime* runtime = jsNewRuntime(nullptr, 0);
    jsSetMaxStackSize(runtime, recursion->requestedLimit);
    JSContext* context = jsNewContext(runtime);
    const std::string source = "function down(n) { return down(n + 1) + 1; } down(0)";
    JSValue* result = jsEval(context, source.c_str(), source.size(), "<test>", 0);
    if (jsIsException(result)) {
        JSValue* error = jsGetException(context);
        const char* text = jsToCString(context, error);
        recursion->outcome = text ? text : "<no text>";
        jsFreeCString(context, text);
        jsFreeValue(context, error, 1);
    } else {
        recursion->outcome = "returned";
    }
    jsFreeValue(context, result, 1);
    jsFreeContext(context);
    jsFreeRuntime(runtime);
    return nullptr;
}

std::string recurseOnThreadWithStack(size_t stackBytes, size_t requestedLimit) {
    Recursion recursion{requestedLimit, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    EXPECT_EQ(pthread_create(&thread, &attributes, &recurseOnThisThread, &recursion), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return recursion.outcome;
}

}  // namespace

TEST(BridgeStack, DeepRecursionIsARangeErrorWhateverLimitWasAsked) {
    struct Case {
        size_t stackBytes;
        size_t requestedLimit;
    };
    const Case cases[] = {
        {1024 * 1024, 8 * 1024 * 1024},  // more than the thread has
        {1024 * 1024, 0},                // "no limit"
        {2 * 1024 * 1024, 256 * 1024},   // less than the thread has
        {8 * 1024 * 1024, 8 * 1024 * 1024},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recurseOnThreadWithStack(c.stackBytes, c.requestedLimit),
                  "RangeError: Maximum call stack size exceeded")
            << "stack " << c.stackBytes << ", limit " << c.requestedLimit;
    }
}
