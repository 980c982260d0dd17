#pragma once

#include "jarvel/bridge_exports.h"
#include "jarvel/javascript_runtime.h"

#include <cstdint>
#include <functional>

namespace jarvel {

// One engine runtime with one context inside jarvel_bridge, used from the UI thread only.
// Construction creates the engine and installs `sendMessage`, `console` and `setTimeout`.
// Once closed (close, dispose or destruction) it stays closed: evaluating then fails.
class QuickJsRuntime2 : public JavascriptRuntime {
public:
    // Called with the converted reason of a promise rejection that no script handler took.
    using RejectionHandler = std::function<void(const HostValue& reason)>;

    // `stackSize`: the engine's stack limit in bytes; 0 or less keeps the engine's default. The
    // bridge never lets the limit reach past the stack the calling thread really has.
    explicit QuickJsRuntime2(RejectionHandler rejectionHandler = {}, std::int64_t stackSize = 0,
                             QObject* parent = nullptr);
    ~QuickJsRuntime2() override;

    // Evaluates global code under the file name "<eval>". A script error comes back with isError
    // set; a thrown value that is not an Error object, and a result that cannot be converted, are
    // thrown. Throws JsStateError once the runtime is closed.
    JsEvalResult evaluate(const QString& script) override;

    // Runs every pending engine job (promise reactions); a job that throws is printed and stops
    // this round.
    void dispatch();

    QString getEngineInstanceId() const override { return instanceId_; }

    bool isClosed() const { return closed_; }
    // Releases the engine and everything the runtime holds in it.
    void close();
    // close, with script errors raised while closing printed instead of thrown.
    void dispose();

private:
    void ensureEngine();
    void executePendingJob();
    void* handleChannel(void* contextOrRuntime, std::intptr_t type, void* argument);
    void* answerCall(JSContext* context, void* argument);

    JSRuntime* runtime_ = nullptr;
    JSContext* context_ = nullptr;
    std::int64_t stackSize_;
    RejectionHandler rejectionHandler_;
    QString instanceId_;
    bool closed_ = false;
};

}  // namespace jarvel
