/* The channel: every way the engine reaches back into the host goes through the runtime's one
   callback, synchronously, on the thread that is inside the bridge call. */
#include <string.h>

#include "bridge_internal.h"

/* Runs when a script calls a function made by jsNewCFunction. The callback is looked up through
   the runtime on each call, and without one the call gives undefined. The request lives in this
   stack frame, so the host must not keep its pointers after returning. */
static JSValue callHost(JSContext* context, JSValueConst thisValue, int argumentCount, JSValueConst* arguments,
                        int magic, JSValueConst* data) {
    (void)magic;
    JarvelChannelCallback callback = bridgeCallback(JS_GetRuntime(context));
    if (!callback) {
        return JS_UNDEFINED;
    }
    int32_t count = argumentCount;
    JarvelCallRequest request = {(JSValue*)&thisValue, &count, (JSValue*)arguments, (JSValue*)&data[0]};
    JSValue* answer = (JSValue*)callback(context, JARVEL_CHANNEL_CALL, &request);
    /* The answer box stays the host's: its value (and reference) becomes the call's result. */
    return answer ? *answer : JS_UNDEFINED;
}

/* The function reports length 0 and carries exactly one bound value, which callHost passes on as
   `data` so that the host can tell its functions apart. */
JSValue* jsNewCFunction(JSContext* context, JSValue* data) {
    return boxValue(context, JS_NewCFunctionData(context, callHost, 0, 0, 1, data));
}

/* Finaliser of the classes from jsNewClass. It passes the runtime because no context is at hand
   during finalisation. In jsFreeRuntime the record is already detached, so the lookup gives no
   callback and nothing is raised. */
static void releaseHostObject(JSRuntime* runtime, JSValueConst object) {
    void* opaque = JS_GetOpaque(object, JS_GetClassID(object));
    JarvelChannelCallback callback = bridgeCallback(runtime);
    if (callback) {
        callback(runtime, JARVEL_CHANNEL_RELEASE_OBJECT, opaque);
    }
}

uint32_t jsNewClass(JSContext* context, const char* name) {
    JSRuntime* runtime = JS_GetRuntime(context);
    /* Starting from 0 asks the engine for a fresh ID. 0 is also the failure answer, with an
       internal error left pending in the context. */
    JSClassID classId = 0;
    JS_NewClassID(runtime, &classId);
    JSClassDef definition;
    memset(&definition, 0, sizeof(definition));
    definition.class_name = name;
    definition.finalizer = releaseHostObject;
    if (classId == 0 || JS_NewClass(runtime, classId, &definition) != 0) {
        JS_ThrowInternalError(context, "Cant register class %s", name);
        return 0;
    }
    return classId;
}

static void trackRejection(JSContext* context, JSValueConst promise, JSValueConst reason, bool handled, void* opaque) {
    (void)promise;
    (void)opaque;
    JarvelChannelCallback callback = bridgeCallback(JS_GetRuntime(context));
    /* The engine also reports when a rejected promise gains a handler later; only unhandled
       rejections are passed on. The reason is borrowed for the length of the callback. */
    if (!handled && callback) {
        callback(context, JARVEL_CHANNEL_PROMISE_REJECTION, (void*)&reason);
    }
}

/* The host answers with NUL-terminated source, which must stay valid until compilation ends and is
   not freed here. No callback, no source or a compile error all give NULL. */
static JSModuleDef* loadModule(JSContext* context, const char* moduleName, void* opaque) {
    (void)opaque;
    JarvelChannelCallback callback = bridgeCallback(JS_GetRuntime(context));
    if (!callback) {
        return NULL;
    }
    const char* source = (const char*)callback(context, JARVEL_CHANNEL_MODULE_REQUEST, (void*)moduleName);
    if (!source) {
        return NULL;
    }
    JSValue compiled =
        JS_Eval(context, source, strlen(source), moduleName, JS_EVAL_TYPE_MODULE | JS_EVAL_FLAG_COMPILE_ONLY);
    if (JS_IsException(compiled)) {
        return NULL;
    }
    JSModuleDef* module = (JSModuleDef*)JS_VALUE_GET_PTR(compiled);
    /* Dropping this reference does not destroy the module, since the context keeps its own list of
       loaded modules. */
    JS_FreeValue(context, compiled);
    return module;
}

/* The NULL normaliser leaves module names to the engine's default resolution. No opaque data is
   needed because the hooks find the callback through the runtime. */
void installChannelHooks(JSRuntime* runtime) {
    JS_SetHostPromiseRejectionTracker(runtime, trackRejection, NULL);
    JS_SetModuleLoaderFunc(runtime, NULL, loadModule, NULL);
}
