// The older self-contained interface: process-wide host-function slots, string-answering
// evaluation and calls, and the stored stringify function.
#include "jarvel_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the whole process because a host function is a plain function pointer with no room for
// test data. SetUp empties it, so a test sees only the calls it caused itself.
std::vector<std::string> received;

// Records the call as "name:message" and answers with the message, so a test can check both the
// routing and the way back into the script.
JSValue* recordingHost(JSContext* context, const char* name, const char* message) {
    received.push_back(std::string(name) + ":" + message);
    return jsNewString(context, ("answer " + std::string(message)).c_str());
}

// Evaluates through JSEvalWrapper and gives "error flag|text".
std::string evalText(JSContext* context, const std::string& source) {
    // Starts at -1, a value neither outcome gives, so a wrapper that left the flag unwritten would
    // show up as "-1|...". The return value is 0 for a script that throws as well; only this flag
    // tells the two apart, as in "1|TypeError: bad".
    int32_t error = -1;
    const char* text = nullptr;
    EXPECT_EQ(JSEvalWrapper(context, source.c_str(), source.size(), "<test>", 0, &error, nullptr, &text), 0);
    std::string result = std::to_string(error) + "|" + (text ? text : "<null>");
    jsFreeCString(context, text);
    return result;
}

// Owns one runtime and the contexts made through newContext, and frees the contexts first because
// the engine needs its runtime while a context is torn down. A test that frees a listed context
// itself must also take it out of `contexts`, or TearDown would free it twice.
class AuxiliaryExports : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = JS_NewRuntimeQuelmBridge(nullptr);
        ASSERT_NE(runtime, nullptr);
        received.clear();
    }
    void TearDown() override {
        for (JSContext* context : contexts) {
            jsFreeContext(context);
        }
        jsFreeRuntime(runtime);
    }
    JSContext* newContext(JarvelHostFunction log, JarvelHostFunction timeout, JarvelHostFunction native) {
        contexts.push_back(JS_NewContextQuelmBridge(runtime, log, timeout, native));
        return contexts.back();
    }

    JSRuntime* runtime = nullptr;
    std::vector<JSContext*> contexts;
};

}  // namespace

// Kept first: the stringify function is process-wide, and no context has been made yet.
TEST_F(AuxiliaryExports, StringifyBeforeAnyContextFailsWithoutCrashing) {
    // Made with jsNewContext and kept out of `contexts`, so the test has to free it before
    // TearDown frees the runtime.
    JSContext* context = jsNewContext(runtime);
    JSValue* object = jsNewObject(context);
    // A non-null start value makes the later null check prove that the wrapper wrote to the
    // pointer.
    const char* text = reinterpret_cast<const char*>(1);
    // The answer 1 does not mean success: a stringified object gives 1 with text, and a failure
    // gives 1 with null. Callers have to look at the text.
    EXPECT_EQ(JS_JSONStringifyQuelmWrapper(context, object, nullptr, &text), 1);
    EXPECT_EQ(text, nullptr);
    // Taking the exception out gives the test a box to release before the context goes.
    JSValue* pending = jsGetException(context);
    jsFreeValue(context, pending, 1);
    jsFreeValue(context, object, 1);
    jsFreeContext(context);
}

TEST_F(AuxiliaryExports, SendMessageRoutesByChannelName) {
    JSContext* context = newContext(&recordingHost, &recordingHost, nullptr);
    EXPECT_EQ(evalText(context, "VELK_JS_NATIVE_BRIDGE_sendMessage('SetTimeout', 'a')"), "0|answer a");
    EXPECT_EQ(evalText(context, "VELK_JS_NATIVE_BRIDGE_sendMessage('Anything', 'b')"), "0|answer b");
    // The third slot is null here. The script gets a plain text answer with error flag 0, not an
    // exception, and `received` below has no entry for this call.
    EXPECT_EQ(evalText(context, "VELK_JS_NATIVE_BRIDGE_sendMessage('SendNative', 'c')"), "0|No function found");
    // A missing message reaches the host as the text "undefined"; the call is not refused.
    EXPECT_EQ(evalText(context, "VELK_JS_NATIVE_BRIDGE_sendMessage('ConsoleLog')"), "0|answer undefined");
    EXPECT_EQ(received, (std::vector<std::string>{"SetTimeout:a", "Anything:b", "ConsoleLog:undefined"}));
    EXPECT_EQ(evalText(context, "VELK_JS_NATIVE_BRIDGE_sendMessage.length"), "0|2");
}

TEST_F(AuxiliaryExports, EvaluationAndCallsAnswerText) {
    JSContext* context = newContext(nullptr, nullptr, nullptr);
    EXPECT_EQ(evalText(context, "[1, 'zwei']"), "0|1,zwei");
    EXPECT_EQ(evalText(context, "throw new TypeError('bad')"), "1|TypeError: bad");

    // Source lengths are given in bytes. This one is 12, while the object literal further down is
    // 18 although it has 17 characters, because 'é' takes two bytes in UTF-8.
    JSValue* function = jsEval(context, "(x => x * 2)", 12, "<test>", 0);
    JSValue* thrower = jsEval(context, "(x => { throw 'no ' + x; })", 27, "<test>", 0);
    JSValue* argument = jsNewInt64(context, 21);
    const char* text = nullptr;
    // Here 1 means the call returned and 0 that it threw, the reverse of the error flag of
    // JSEvalWrapper. In both cases the text has to be released.
    EXPECT_EQ(callJsFunction1Arg(context, function, argument, nullptr, &text), 1);
    EXPECT_STREQ(text, "42");
    jsFreeCString(context, text);
    EXPECT_EQ(callJsFunction1Arg(context, thrower, argument, nullptr, &text), 0);
    EXPECT_STREQ(text, "no 21");
    jsFreeCString(context, text);

    JSValue* undefinedValue = jsUNDEFINED();
    JSValue* nullValue = jsNULL();
    JSValue* object = jsEval(context, "({ a: [1, 'é'] })", 18, "<test>", 0);
    // Undefined and null answer 0 with a fixed word that is not released here. The object below
    // answers 1, and its text goes back through jsFreeCString.
    EXPECT_EQ(JS_JSONStringifyQuelmWrapper(context, undefinedValue, nullptr, &text), 0);
    EXPECT_STREQ(text, "undefined");
    EXPECT_EQ(JS_JSONStringifyQuelmWrapper(context, nullValue, nullptr, &text), 0);
    EXPECT_STREQ(text, "null");
    EXPECT_EQ(JS_JSONStringifyQuelmWrapper(context, object, nullptr, &text), 1);
    EXPECT_STREQ(text, "{\"a\":[1,\"é\"]}");
    jsFreeCString(context, text);
    EXPECT_EQ(JS_GetNullValue(context), nullptr);
    for (JSValue* box : {function, thrower, argument, undefinedValue, nullValue, object}) {
        jsFreeValue(context, box, 1);
    }
}

TEST_F(AuxiliaryExports, ContextWithoutConsoleLeavesTheSlotsAsTheyWere) {
    // The slots are process-wide: a context made without host functions finds what an earlier
    // one left there.
    JSContext* filled = newContext(&recordingHost, nullptr, nullptr);
    JSContext* bare = newContext(nullptr, nullptr, nullptr);
    EXPECT_EQ(evalText(bare, "VELK_JS_NATIVE_BRIDGE_sendMessage('x', 'y')"), "0|answer y");
    // Run after the routing test in the same process, this holds only if making `filled` also
    // stored its null timeout over the earlier recordingHost. A given log function thus replaces
    // the other slots too.
    EXPECT_EQ(evalText(filled, "VELK_JS_NATIVE_BRIDGE_sendMessage('SetTimeout', 'y')"), "0|No function found");
}

TEST_F(AuxiliaryExports, StringifyOfAFreedContextIsDroppedNotCalled) {
    JSContext* context = newContext(nullptr, nullptr, nullptr);
    // Frees the context that the stored stringify function came from, then clears the list so that
    // TearDown leaves it alone.
    jsFreeContext(context);
    contexts.clear();
    JSContext* other = jsNewContext(runtime);
    JSValue* object = jsNewObject(other);
    const char* text = reinterpret_cast<const char*>(1);
    EXPECT_EQ(JS_JSONStringifyQuelmWrapper(other, object, nullptr, &text), 1);
    EXPECT_EQ(text, nullptr);
    JSValue* pending = jsGetException(other);
    jsFreeValue(other, pending, 1);
    jsFreeValue(other, object, 1);
    jsFreeContext(other);
}

TEST(AuxiliaryCounters, ReturnOneCountsInThrees) {
    // The counter may have been moved by earlier calls, so the test relies on the step of three
    // and not on a fixed start.
    const int32_t first = doReturnOne();
    EXPECT_EQ(first % 3, 0);
    EXPECT_EQ(doReturnOne(), first + 3);
    // An integer holds no engine reference, so a null context is enough and plain free releases
    // the whole box. copyToHeap makes a second box, freed separately.
    JSValue* value = jsNewInt64(nullptr, 9);
    JSValue* copy = copyToHeap(value);
    EXPECT_EQ(getTypeTag(copy), 0);
    free(copy);
    free(value);
}
