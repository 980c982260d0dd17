// Waiting for script promises while the engine's jobs are driven from the event loop.
#include "runtime_fixture.h"

#include "jarvel/js_future.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace jarvel;

class Promises : public RuntimeFixture {
protected:
    // The base SetUp has to run first: it makes the runtime that enableHandlePromises works on,
    // and until then the pointer is null.
    void SetUp() override {
        RuntimeFixture::SetUp();
        HandlePromises::enableHandlePromises(*runtime);
    }
};

TEST_F(Promises, AFulfilledPromiseGivesTheTextOfItsValue) {
    // The timer resolves after 10 ms, so the evaluation returns a promise that is still pending.
    // JSON.stringify is part of the chain, so the settled value is already a JSON string.
    const JsEvalResult result =
        settle("new Promise(r => setTimeout(() => r({id: 'abc', n: [1, 2]}), 10)).then(JSON.stringify)");
    EXPECT_FALSE(result.isError);
    EXPECT_EQ(result.text, QStringLiteral("{\"id\":\"abc\",\"n\":[1,2]}"));
    // Only the text comes from the settled value; the result's value is still the future that
    // stands for the promise.
    EXPECT_TRUE(result.value.is<JsFuturePtr>());
}

TEST_F(Promises, ResultsWithoutAPromiseComeBackUnchanged) {
    const JsEvalResult result = settle("6 * 7");
    EXPECT_EQ(result.text, QStringLiteral("42"));
    EXPECT_EQ(*result.value.get<std::int64_t>(), 42);
    // A result made by hand whose text looks like a promise but whose value is a plain string. It
    // is refused with JsTypeError, unlike the 42 above, which passes through.
    JsEvalResult stringified{QStringLiteral("[object Promise]"), HostValue(QStringLiteral("[object Promise]")), false};
    EXPECT_THROW(test_support::await(HandlePromises::handlePromise(*runtime, stringified)), JsTypeError);
}

TEST_F(Promises, ARejectionIsThrownAsItsConvertedReason) {
    try {
        // The throw happens in a job after the evaluation has returned, so the error surfaces from
        // the wait and not from eval.
        settle("Promise.resolve().then(() => { throw new SyntaxError('broken payload'); })");
        FAIL() << "no failure";
    } catch (const JSError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("SyntaxError: broken payload"));
        EXPECT_FALSE(error.stack().isEmpty());
    }
    try {
        // A reason that is no Error object arrives as JsThrownValue, which carries the converted
        // 404 itself.
        settle("Promise.reject(404)");
        FAIL() << "no failure";
    } catch (const JsThrownValue& thrown) {
        EXPECT_EQ(*thrown.value().get<std::int64_t>(), 404);
    }
}

TEST_F(Promises, APromiseThatNeverSettlesTimesOutAndPollingStops) {
    EXPECT_EQ(HandlePromises::kTimeLimit, std::chrono::seconds(45));
    QElapsedTimer clock;
    clock.start();
    // The resolver is stored but never called, so the promise stays pending and the 150 ms limit
    // has to end the wait.
    EXPECT_THROW(settle("new Promise(r => { globalThis.release = r; })", std::chrono::milliseconds(150)),
                 JsPromiseTimeout);
    EXPECT_GE(clock.elapsed(), 150);
    // Evaluating only queues the reaction; ran stays false until something runs the engine's jobs,
    // which makes it a probe for leftover polling.
    eval("var ran = false; Promise.resolve().then(() => { ran = true; })");
    // Polling that went on would run the job within one interval; a timer of two has fired
    // after it.
    bool waited = false;
    QTimer::singleShot(2 * HandlePromises::kPollInterval, [&waited] { waited = true; });
    ASSERT_TRUE(test_support::waitUntil([&] { return waited; }));
    EXPECT_EQ(eval("ran").text, QStringLiteral("false"));
    // Dispatching by hand now runs the job, which proves that it was still queued during the wait
    // and had not been lost.
    runtime->dispatch();
    EXPECT_EQ(eval("ran").text, QStringLiteral("true"));
}

TEST_F(Promises, TheRegistryGlobalsAreDefinedAndRedefined) {
    EXPECT_EQ(
        eval("[VELK_NATIVEJS_REGISTER_PROMISE(Promise.resolve(1)), VELK_NATIVEJS_REGISTER_PROMISE(Promise.resolve(2))]")
            .text,
        QStringLiteral("[0, 1]"));
    // The registered promises are seen as fulfilled only once their reactions have run, so the
    // jobs are dispatched before the state is asked for.
    runtime->dispatch();
    EXPECT_EQ(eval("[VELK_NATIVEJS_IS_FULLFILLED_PROMISE(1), VELK_NATIVEJS_IS_PENDING_PROMISE(1),"
                   " VELK_NATIVEJS_PENDING_PROMISES[1].getValue()]")
                  .text,
              QStringLiteral("[true, false, 2]"));
    // Enabling again starts an empty registry: the next promise gets index 0, where a kept one
    // would have given 2.
    HandlePromises::enableHandlePromises(*runtime);
    EXPECT_EQ(eval("VELK_NATIVEJS_REGISTER_PROMISE(Promise.reject(3).catch(e => e))").text, QStringLiteral("0"));
    EXPECT_TRUE(runtime->scriptValue(QStringLiteral("makeQuerablePromise")).is<std::shared_ptr<JSRef>>());
}

TEST_F(Promises, OverlappingWaitsDriveEachOther) {
    // The first promise needs 40 ms and the second is ready at once. Awaiting them in reverse
    // order shows that neither wait blocks or swallows the other's result.
    auto first = HandlePromises::handlePromise(*runtime, eval("new Promise(r => setTimeout(() => r('one'), 40))"));
    auto second = HandlePromises::handlePromise(*runtime, eval("Promise.resolve('two')"));
    EXPECT_EQ(test_support::await(std::move(second)).text, QStringLiteral("two"));
    EXPECT_EQ(test_support::await(std::move(first)).text, QStringLiteral("one"));
}
