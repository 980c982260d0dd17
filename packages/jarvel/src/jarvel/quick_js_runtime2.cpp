/*
 * Hosts one script engine for the application. The engine is made on first need, scripts go in
 * through `evaluate`, and `dispatch` drains the promise jobs they leave queued. Calls from script,
 * rejected promises and released host objects come back through `handleChannel`, which turns host
 * exceptions into script errors or printed lines. Closing is final: the engine handles leave the
 * object first, then what refers to the engine is released, then the context, then the runtime.
 */
#include "jarvel/quick_js_runtime2.h"

#include "jarvel/channel_dispatcher.h"
#include "jarvel/diagnostics.h"
#include "jarvel/js_ref.h"
#include "jarvel/runtime_record.h"
#include "jarvel/value_conversion.h"

namespace jarvel {

namespace {

QString nextInstanceId() {
    static std::uint64_t last = 0;
    return QString::number(++last);
}

}  // namespace

QuickJsRuntime2::QuickJsRuntime2(RejectionHandler rejectionHandler, std::int64_t stackSize, QObject* parent)
    : JavascriptRuntime(parent),
      stackSize_(stackSize),
      rejectionHandler_(std::move(rejectionHandler)),
      instanceId_(nextInstanceId()) {
    try {
        // The destructor does not run for an object whose constructor threw, so a failed `init`
        // has to be cleaned up here before the exception goes on.
        init();
    } catch (...) {
        close();
        forgetChannels();
        throw;
    }
}

QuickJsRuntime2::~QuickJsRuntime2() {
    try {
        dispose();
    } catch (const std::exception& failure) {
        printDiagnostic(QStringLiteral("script runtime release failed: ") + QString::fromUtf8(failure.what()));
    }
    forgetChannels();
}

// `runtime_` is set last, so a non-null `runtime_` means that `context_` exists too. If making the
// context fails, the bare runtime is freed and both members stay null. The handler captures
// `this`, so this object has to outlive the engine runtime.
void QuickJsRuntime2::ensureEngine() {
    if (closed_) {
        throw JsStateError("The script runtime has been disposed");
    }
    if (runtime_) {
        return;
    }
    JSRuntime* runtime = qjs::jsNewRuntime([this](void* contextOrRuntime, std::intptr_t type, void* argument) {
        return handleChannel(contextOrRuntime, type, argument);
    });
    if (stackSize_ > 0) {
        qjs::jsSetMaxStackSize(runtime, static_cast<std::size_t>(stackSize_));
    }
    try {
        context_ = qjs::jsNewContext(runtime);
    } catch (...) {
        qjs::jsFreeRuntime(runtime);
        throw;
    }
    runtime_ = runtime;
}

JsEvalResult QuickJsRuntime2::evaluate(const QString& script) {
    ensureEngine();
    JSValue* box = qjs::jsEval(context_, script);
    if (qjs::jsIsException(box)) {
        // The box only marks that something was thrown; the error itself waits in the context for
        // `parseJSException`. An Error object becomes a result with `isError` set, while `throw 5`
        // ends in the JsTypeError below.
        qjs::jsFreeValue(context_, box);
        HostValue error = parseJSException(context_);
        if (auto scriptError = error.get<JSError>()) {
            return JsEvalResult{scriptError->toString(), error, true};
        }
        throw JsTypeError("the script threw a value that is not an Error: " + error.toText().toStdString());
    }
    HostValue value = convertAndRelease(context_, box);
    return JsEvalResult{value.toText(), value, false};
}

void QuickJsRuntime2::dispatch() {
    executePendingJob();
}

void QuickJsRuntime2::executePendingJob() {
    if (!runtime_ || !context_) {
        return;
    }
    // Positive after a job has run, 0 when none is waiting, negative when a job threw. Jobs queued
    // by a job run in the same loop: with two waiting and the first adding one, three run before
    // the 0.
    std::int32_t ran = 0;
    do {
        ran = qjs::jsExecutePendingJob(runtime_);
    } while (ran > 0);
    if (ran < 0) {
        printDiagnostic(parseJSException(context_).toText());
    }
}

void QuickJsRuntime2::close() {
    closed_ = true;
    cancelTimers();
    // With the handles swapped out first, a second or nested `close` returns at the null test, and
    // `executePendingJob` does nothing while the release is under way.
    JSRuntime* runtime = std::exchange(runtime_, nullptr);
    JSContext* context = std::exchange(context_, nullptr);
    if (!runtime) {
        return;
    }
    // Everything that holds an engine reference lets go while its context still exists.
    releaseScriptValues();
    if (RuntimeOpaque* record = runtimeOpaque(runtime)) {
        releaseAnsweredBoxes(*record);
        destroyReferences(*record);
    }
    qjs::jsFreeContext(context);
    qjs::jsFreeRuntime(runtime);
}

void QuickJsRuntime2::dispose() {
    try {
        close();
    } catch (const JSError& error) {
        printDiagnostic(error.toString());
    }
}

void* QuickJsRuntime2::handleChannel(void* contextOrRuntime, std::intptr_t type, void* argument) {
    const auto channel = static_cast<ChannelType>(type);
    // On the ReleaseObject channel the handle is a runtime, so `context` must not be used there;
    // the handler below returns before touching it.
    auto* context = static_cast<JSContext*>(contextOrRuntime);
    try {
        switch (channel) {
        case ChannelType::Call: return answerCall(context, argument);
        case ChannelType::ModuleRequest: throw JSError(QStringLiteral("No ModuleHandler"));
        case ChannelType::PromiseRejection: {
            HostValue reason = parseJSException(context, static_cast<JSValue*>(argument));
            if (!rejectionHandler_) {
                throw JsStateError("no rejection handler");
            }
            rejectionHandler_(reason);
            return nullptr;
        }
        case ChannelType::ReleaseObject:
            if (auto object = QuelmObject::fromAddress(static_cast<JSRuntime*>(contextOrRuntime),
                                                       reinterpret_cast<std::uintptr_t>(argument))) {
                object->free();
            }
            return nullptr;
        }
        throw JSError(QStringLiteral("call channel with wrong type"));
    } catch (...) {
        const HostValue failure = failureValue(std::current_exception());
        if (channel == ChannelType::ReleaseObject) {
            printDiagnostic(QStringLiteral("QuelmObject release error: ") + failure.toText());
            return nullptr;
        }
        if (channel == ChannelType::PromiseRejection) {
            printDiagnostic(QStringLiteral("host Promise Rejection Handler error: ") + failure.toText());
            return nullptr;
        }
        // A failure that gets this far is raised in the engine. A module request answers null and
        // its box is freed at once; otherwise the box has to outlast the return, so it is recorded
        // for `releaseAnsweredBoxes`.
        JSValue* converted = quelmToJs(context, failure);
        JSValue* thrown = qjs::jsThrow(context, converted);
        qjs::jsFreeValue(context, converted);
        if (channel == ChannelType::ModuleRequest) {
            qjs::jsFreeValue(context, thrown);
            return nullptr;
        }
        if (RuntimeOpaque* record = runtimeOpaque(qjs::jsGetRuntime(context))) {
            record->answeredBoxes.emplace_back(context, thrown);
        }
        return thrown;
    }
}

// `request` holds the `this` box, a pointer to the count, the arguments laid end to end, and the
// object behind the called function. Argument i starts at byte i * size: with 16-byte values the
// third is at 32. The boxes are read, not freed. Each is converted with its own cache, so one
// array passed twice arrives as two lists.
void* QuickJsRuntime2::answerCall(JSContext* context, void* argument) {
    auto* request = static_cast<void**>(argument);
    auto* thisBox = static_cast<JSValue*>(request[0]);
    const std::int32_t count = *static_cast<std::int32_t*>(request[1]);
    auto* arguments = static_cast<unsigned char*>(request[2]);
    auto* data = static_cast<JSValue*>(request[3]);
    const std::size_t size = qjs::sizeOfJSValue();

    HostList hostArguments;
    hostArguments.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        hostArguments.push_back(jsToQuelm(context, reinterpret_cast<JSValue*>(arguments + i * size)));
    }
    const HostValue target = jsToQuelm(context, data);
    const HostValue thisValue = jsToQuelm(context, thisBox);
    auto reference = target.get<std::shared_ptr<JSRef>>();
    auto invokable = reference ? std::dynamic_pointer_cast<JSInvokable>(*reference) : nullptr;
    if (!invokable) {
        throw JsTypeError("the called value is not a host function");
    }
    const HostValue result = invokable->invoke(hostArguments, thisValue);
    JSValue* answer = quelmToJs(context, result);
    if (RuntimeOpaque* record = runtimeOpaque(qjs::jsGetRuntime(context))) {
        record->answeredBoxes.emplace_back(context, answer);
    }
    return answer;
}

}  // namespace jarvel
