/* Runtime and context lifetime, the stack limit and the job queue. */
#include <stdlib.h>

#include "bridge_internal.h"
#include "stack_bounds.h"

/* Room kept free below the engine's limit for the C code that runs between the engine's own stack
   checks: the host's callbacks, conversions, the engine's native built-ins. */
static const size_t kStackReserve = 256 * 1024;

BridgeRuntime* bridgeRuntime(JSRuntime* runtime) {
    return (BridgeRuntime*)JS_GetRuntimeOpaque(runtime);
}

JarvelChannelCallback bridgeCallback(JSRuntime* runtime) {
    BridgeRuntime* record = bridgeRuntime(runtime);
    return record ? record->callback : NULL;
}

size_t fittedStackSize(size_t requested) {
    uintptr_t low = threadStackLow();
    uintptr_t position = currentStackPosition();
    if (low == 0 || position <= low) {
        return requested;
    }
    size_t available = (size_t)(position - low);
    size_t reserve = kStackReserve < available / 2 ? kStackReserve : available / 2;
    size_t usable = available - reserve;
    if (requested == 0 || requested > usable) {
        return usable;
    }
    return requested;
}

void recordStackTop(JSRuntime* runtime) {
    BridgeRuntime* record = bridgeRuntime(runtime);
    JS_UpdateStackTop(runtime);
    JS_SetMaxStackSize(runtime, fittedStackSize(record ? record->requestedStackSize : JS_DEFAULT_STACK_SIZE));
}

JSRuntime* createRuntime(JarvelChannelCallback callback) {
    BridgeRuntime* record = (BridgeRuntime*)calloc(1, sizeof(BridgeRuntime));
    if (!record) {
        return NULL;
    }
    JSRuntime* runtime = JS_NewRuntime();
    if (!runtime) {
        free(record);
        return NULL;
    }
    record->callback = callback;
    record->requestedStackSize = JS_DEFAULT_STACK_SIZE;
    JS_SetRuntimeOpaque(runtime, record);
    recordStackTop(runtime);
    return runtime;
}

JSRuntime* jsNewRuntime(JarvelChannelCallback callback, int64_t unused) {
    (void)unused;
    JSRuntime* runtime = createRuntime(callback);
    if (runtime) {
        installChannelHooks(runtime);
    }
    return runtime;
}

void jsFreeRuntime(JSRuntime* runtime) {
    /* Detach first: objects finalised during the teardown must not call back into a host that is
       letting go of this runtime. */
    BridgeRuntime* record = bridgeRuntime(runtime);
    JS_SetRuntimeOpaque(runtime, NULL);
    JS_FreeRuntime(runtime);
    free(record);
}

JSContext* jsNewContext(JSRuntime* runtime) {
    return JS_NewContext(runtime);
}

void jsFreeContext(JSContext* context) {
    forgetContextValues(context);
    JS_FreeContext(context);
}

JSRuntime* jsGetRuntime(JSContext* context) {
    return JS_GetRuntime(context);
}

void jsSetMaxStackSize(JSRuntime* runtime, size_t stackSize) {
    BridgeRuntime* record = bridgeRuntime(runtime);
    if (record) {
        record->requestedStackSize = stackSize;
    }
    JS_SetMaxStackSize(runtime, fittedStackSize(stackSize));
}

int32_t jsExecutePendingJob(JSRuntime* runtime) {
    JSContext* jobContext = NULL;
    recordStackTop(runtime);
    int result = JS_ExecutePendingJob(runtime, &jobContext);
    return result < 0 ? -1 : result;
}
