#pragma once

#include "jarvel/js_eval_result.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <stdexcept>

namespace jarvel {

class QuickJsRuntime2;

// The wait for a script promise ran past its limit.
class JsPromiseTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Waiting for script promises without blocking the UI thread: while a wait is on, the engine's
// job queue is driven every 20 ms.
class HandlePromises {
public:
    static constexpr std::chrono::milliseconds kPollInterval{20};
    static constexpr std::chrono::milliseconds kTimeLimit{45000};

    // Defines the promise-registry globals (VELK_NATIVEJS_...) and keeps two of their values.
    static void enableHandlePromises(QuickJsRuntime2& runtime);

    // For an evaluation whose value is a promise: its fulfilment as a result (text = the value's
    // text form, value = the deferred value waited on). A rejection is thrown as its converted
    // reason; after `limit` the wait throws JsPromiseTimeout. Any other result comes back as it is.
    static QCoro::Task<JsEvalResult> handlePromise(QuickJsRuntime2& runtime, JsEvalResult result,
                                                   std::chrono::milliseconds limit = kTimeLimit);
};

}  // namespace jarvel
