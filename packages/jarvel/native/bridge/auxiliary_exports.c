/* The older, self-contained way of using the engine: three process-wide host-function slots reached
   from scripts through VELK_JS_NATIVE_BRIDGE_sendMessage, string-answering evaluation and calls,
   and small value helpers. */
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

#include "bridge_internal.h"

/* One entry of the process-wide table. `enabled` is kept apart from `function` so that an entry
   set up with a NULL function answers with a text, while one never set up answers null. */
typedef struct HostFunctionSlot {
    const char* name;
    JarvelHostFunction function;
    int enabled;
} HostFunctionSlot;

static HostFunctionSlot slots[3] = {{"ConsoleLog", NULL, 0}, {"SetTimeout", NULL, 0}, {"SendNative", NULL, 0}};

/* The stringify function of the latest context made here, and that context: the function is
   dropped when its context goes, so no later call can reach a freed function. While there is none
   the stored value is the integer 0. */
static JSValue storedStringify;
/* Doubles as the validity flag for storedStringify: NULL means that there is no function to call
   or release. */
static JSContext* storedStringifyContext;

/* The result is borrowed, so callers must not free it. With no context stored it is the integer 0,
   and calling that raises a script error instead of touching freed memory. */
static JSValue currentStringify(void) {
    return storedStringifyContext ? storedStringify : JS_MKVAL(JS_TAG_INT, 0);
}

static atomic_int returnOneCounter;

/* The script ends with the bare function name, so the completion value of the evaluation is the
   function itself. */
static const char kStringifyScript[] = "function simpleStringify(obj) { return JSON.stringify(obj);}simpleStringify;";
static const char kSendMessageName[] = "VELK_JS_NATIVE_BRIDGE_sendMessage";

/* Has to run before the context is freed, as jsFreeContext does, because releasing the function
   still needs a live context. Other contexts leave the stored function alone. */
void forgetContextValues(JSContext* context) {
    if (storedStringifyContext == context && context) {
        JS_FreeValue(context, storedStringify);
        storedStringifyContext = NULL;
    }
}

/* A missing argument is converted as undefined, so the host receives the text "undefined" and not
   a NULL pointer. NULL means that the conversion threw. */
static const char* textOrUndefined(JSContext* context, int argumentCount, JSValueConst* arguments, int index) {
    return JS_ToCString(context, index < argumentCount ? arguments[index] : JS_UNDEFINED);
}

/* The script-side entry to the slots. Both arguments become engine-owned strings that are released
   before returning, so a host function may read them only during its call. */
static JSValue sendMessage(JSContext* context, JSValueConst thisValue, int argumentCount, JSValueConst* arguments) {
    (void)thisValue;
    const char* name = textOrUndefined(context, argumentCount, arguments, 0);
    if (!name) {
        return JS_EXCEPTION;
    }
    const char* message = textOrUndefined(context, argumentCount, arguments, 1);
    if (!message) {
        JS_FreeCString(context, name);
        return JS_EXCEPTION;
    }
    /* Slot 0 is the fallback and is therefore not compared: "SendNative" gives index 2, while an
       unknown name such as "Foo" stays at 0 and reaches the ConsoleLog function, which still
       receives "Foo" as its name. */
    size_t index = 0;
    for (size_t i = 1; i < 3; ++i) {
        if (strcmp(name, slots[i].name) == 0) {
            index = i;
        }
    }
    JSValue result = JS_NULL;
    if (slots[index].enabled && !slots[index].function) {
        result = JS_NewString(context, "No function found");
    } else if (slots[index].enabled) {
        JSValue* answer = slots[index].function(context, name, message);
        /* The value moves out of the box with its reference, so only the box memory is released.
           That memory must come from malloc, as boxPlainValue provides. */
        result = answer ? *answer : JS_UNDEFINED;
        free(answer);
    }
    JS_FreeCString(context, message);
    JS_FreeCString(context, name);
    return result;
}

/* The record gets no channel callback and the channel hooks are not installed, so scripts here
   reach the host through the slots alone. */
JSRuntime* JS_NewRuntimeQuelmBridge(void* unused) {
    (void)unused;
    JSRuntime* runtime = createRuntime(NULL);
    if (runtime) {
        /* 67108864 bytes is 64 MiB; allocations beyond it fail inside the engine. The largest
           possible threshold turns off automatic cycle collection, leaving reference counting to
           free values during normal running. */
        JS_SetMemoryLimit(runtime, 67108864);
        JS_SetGCThreshold(runtime, (size_t)-1);
    }
    return runtime;
}

JSContext* JS_NewContextQuelmBridge(JSRuntime* runtime, JarvelHostFunction consoleLog, JarvelHostFunction setTimeout,
                                    JarvelHostFunction sendNative) {
    JSContext* context = JS_NewContext(runtime);
    if (!context) {
        return NULL;
    }
    JSValue stringify = JS_Eval(context, kStringifyScript, strlen(kStringifyScript), "f1.js", JS_EVAL_TYPE_GLOBAL);
    /* The previous function is released in the context that made it, so that context must still be
       alive or have been reported through forgetContextValues. */
    if (storedStringifyContext) {
        JS_FreeValue(storedStringifyContext, storedStringify);
    }
    storedStringify = stringify;
    storedStringifyContext = context;

    JSValue global = JS_GetGlobalObject(context);
    JS_SetPropertyStr(context, global, kSendMessageName, JS_NewCFunction(context, sendMessage, kSendMessageName, 2));
    JS_FreeValue(context, global);

    /* The first function decides for all three: without it the slots keep what an earlier call
       set. When it is given, the new functions apply to every context in the process, older ones
       included. */
    if (consoleLog) {
        JarvelHostFunction functions[3] = {consoleLog, setTimeout, sendNative};
        for (size_t i = 0; i < 3; ++i) {
            slots[i].function = functions[i];
            slots[i].enabled = 1;
        }
    }
    return context;
}

/* Hands out the string form of `value` (engine-owned, NULL when the conversion threw) and releases
   the value. */
static const char* consumeAsText(JSContext* context, JSValue value) {
    const char* text = JS_ToCString(context, value);
    JS_FreeValue(context, value);
    return text;
}

/* Always returns 0; success or failure is told by the error flag. On failure the pending exception
   is taken out of the context and its string form becomes the text. The caller releases a non-NULL
   text with jsFreeCString. */
int32_t JSEvalWrapper(JSContext* context, const char* source, size_t length, const char* fileName, int32_t flags,
                      int32_t* errorFlag, void* unused, const char** text) {
    (void)unused;
    recordStackTop(JS_GetRuntime(context));
    JSValue result = JS_Eval(context, source, length, fileName, flags);
    *errorFlag = 0;
    if (JS_IsException(result)) {
        *errorFlag = 1;
        result = JS_GetException(context);
    }
    *text = consumeAsText(context, result);
    return 0;
}

/* Calls with the global object as `this`. The result is 1 on success and 0 when the function
   threw, the reverse of the flag in JSEvalWrapper; the text then describes the exception. */
int32_t callJsFunction1Arg(JSContext* context, JSValue* function, JSValue* argument, void* unused, const char** text) {
    (void)unused;
    recordStackTop(JS_GetRuntime(context));
    JSValue global = JS_GetGlobalObject(context);
    JSValue result = JS_Call(context, *function, global, 1, argument);
    JS_FreeValue(context, global);
    int32_t returned = 1;
    if (JS_IsException(result)) {
        returned = 0;
        result = JS_GetException(context);
    }
    *text = consumeAsText(context, result);
    return returned;
}

/* The return value tells who owns the text: 0 means a static literal that must not be released, 1
   an engine string for jsFreeCString. When stringifying throws, the result is still 1, the text is
   NULL and the error stays pending. A function value, for which JSON.stringify gives undefined,
   yields the engine-owned text "undefined". */
int32_t JS_JSONStringifyQuelmWrapper(JSContext* context, JSValue* value, void* unused, const char** text) {
    (void)unused;
    if (JS_IsUndefined(*value)) {
        *text = "undefined";
        return 0;
    }
    if (JS_IsNull(*value)) {
        *text = "null";
        return 0;
    }
    JSValue global = JS_GetGlobalObject(context);
    JSValue result = JS_Call(context, currentStringify(), global, 1, value);
    JS_FreeValue(context, global);
    *text = JS_IsException(result) ? NULL : consumeAsText(context, result);
    return 1;
}

/* Answers a NULL pointer, not a box holding null; jsNULL makes such a box. */
void* JS_GetNullValue(JSContext* context) {
    JS_FreeValue(context, JS_Eval(context, "null", 4, "f1.js", JS_EVAL_TYPE_GLOBAL));
    return NULL;
}

/* For callers that hold only the runtime, since no context is needed to drop a reference. */
void jsFreeValueRT(JSRuntime* runtime, JSValue* value, int32_t freeBox) {
    JS_FreeValueRT(runtime, *value);
    if (freeBox) {
        free(value);
    }
}

JSValue* jsNULL(void) {
    return boxPlainValue(JS_NULL);
}

JSValue* jsEXCEPTION(void) {
    return boxPlainValue(JS_EXCEPTION);
}

/* Copies the bits without taking a reference, unlike jsDupValue. Both boxes then share one
   reference, which may be released through only one of them. */
JSValue* copyToHeap(JSValue* value) {
    return boxPlainValue(*value);
}

/* A NULL pointer counts as the script value null, so it answers 2. */
int32_t getTypeTag(JSValue* value) {
    return value ? (int32_t)value->tag : JS_TAG_NULL;
}

/* Each call adds 3 and answers the new total: 3, then 6, then 9. The atomic addition gives
   concurrent callers different numbers. */
int32_t doReturnOne(void) {
    return atomic_fetch_add(&returnOneCounter, 3) + 3;
}
