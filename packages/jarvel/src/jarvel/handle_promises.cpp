/*
 * Turns a script promise into something a coroutine can await. The registry scripts are evaluated
 * first and their values stored on the runtime; each wait then joins three sources on one future:
 * the promise's own outcome, a repeating timer that drives the engine's jobs, and a single-shot
 * deadline.
 */
#include "jarvel/handle_promises.h"

#include "jarvel/js_future.h"
#include "jarvel/quick_js_runtime2.h"
#include "jarvel/runtime_scripts.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace jarvel {

void HandlePromises::enableHandlePromises(QuickJsRuntime2& runtime) {
    const JsEvalResult registry = runtime.evaluate(QString::fromLatin1(runtime_scripts::kPromiseRegistry));
    const JsEvalResult queries = runtime.evaluate(QString::fromLatin1(runtime_scripts::kPromiseQueries));
    runtime.setScriptValue(QStringLiteral("makeQuerablePromise"), queries.value);
    runtime.setScriptValue(QStringLiteral("registerPromise"), registry.value);
}

QCoro::Task<JsEvalResult> HandlePromises::handlePromise(QuickJsRuntime2& runtime, JsEvalResult result,
                                                        std::chrono::milliseconds limit) {
    auto future = result.value.get<JsFuturePtr>();
    if (!future) {
        // A promise turned into text reads like this and can no longer be awaited, so the call
        // throws instead of passing the text on as a result.
        if (result.text == QLatin1String("[object Promise]")) {
            runtime.evaluate(QStringLiteral("VELK_NATIVEJS_REGISTER_PROMISE"));
            throw JsTypeError("the result is a promise that was turned into text");
        }
        co_return result;
    }
    const JsFuturePtr promise = *future;

    // The wait ends with the promise or with the limit, whichever comes first; polling stops then.
    auto waited = JsFuture::create();
    // The outcome is copied to a second future, so the deadline can end this wait without failing
    // the promise's own future, which others may hold.
    promise->onSettled([waited](const JsFuture::Outcome& outcome) {
        outcome.failed ? waited->fail(outcome.value) : waited->complete(outcome.value);
    });
    // Becomes null if the runtime is destroyed during the wait; the ticks then do nothing, and the
    // deadline can still end the wait.
    QPointer<QuickJsRuntime2> target(&runtime);
    QTimer poll;
    // At one tick every 20 ms, the default limit of 45000 ms leaves room for about 2250
    // dispatches.
    poll.setInterval(kPollInterval);
    QObject::connect(&poll, &QTimer::timeout, [target] {
        if (target) {
            target->dispatch();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, [waited, limit] {
        waited->fail(HostFailure{std::make_exception_ptr(
            JsPromiseTimeout("the script promise did not settle within " + std::to_string(limit.count()) + " ms"))});
    });
    poll.start();
    deadline.start(limit);

    HostValue value;
    try {
        value = co_await waited->settled();
    } catch (...) {
        poll.stop();
        deadline.stop();
        throw;
    }
    poll.stop();
    deadline.stop();
    co_return JsEvalResult{value.toText(), result.value, false};
}

}  // namespace jarvel
