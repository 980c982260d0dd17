/* The flat C interface of jarvel_bridge: the QuickJS engine behind plain functions that a
   foreign-function layer can call without knowing the engine's structures.

   Engine values cross as 16-byte "value boxes": every function that answers a value answers a new
   heap box holding its own reference, which the caller releases with jsFreeValue. Value arguments
   are read (copied) without taking or giving up a reference, except the value given to
   jsDefinePropertyValue, whose reference passes to the property. Script errors never cross as
   exceptions: a function that runs script answers a box with tag 6 and leaves the error pending
   in the context. */
#ifndef JARVEL_BRIDGE_H
#define JARVEL_BRIDGE_H

#include <stddef.h>
#include <stdint.h>

#include "bridge_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct JSRuntime JSRuntime;
typedef struct JSContext JSContext;
typedef struct JSValue JSValue;
typedef struct JSPropertyEnum JSPropertyEnum;

/* Kinds of event raised on a runtime's channel callback. */
enum JarvelChannelType {
    JARVEL_CHANNEL_CALL = 0,
    JARVEL_CHANNEL_MODULE_REQUEST = 1,
    JARVEL_CHANNEL_PROMISE_REJECTION = 2,
    JARVEL_CHANNEL_RELEASE_OBJECT = 3
};

/* The one callback of a runtime. First argument: the context (the runtime for ReleaseObject). */
typedef void* (*JarvelChannelCallback)(void* contextOrRuntime, intptr_t type, void* argument);

/* Handed with a Call event; all four point into the engine's call frame. */
typedef struct JarvelCallRequest {
    JSValue* thisValue;
    int32_t* argumentCount;
    JSValue* arguments;
    JSValue* data;
} JarvelCallRequest;

/* Runtime and context */
JARVEL_EXPORT JSRuntime* jsNewRuntime(JarvelChannelCallback callback, int64_t unused);
JARVEL_EXPORT void jsFreeRuntime(JSRuntime* runtime);
JARVEL_EXPORT JSContext* jsNewContext(JSRuntime* runtime);
JARVEL_EXPORT void jsFreeContext(JSContext* context);
JARVEL_EXPORT JSRuntime* jsGetRuntime(JSContext* context);
JARVEL_EXPORT void jsSetMaxStackSize(JSRuntime* runtime, size_t stackSize);
JARVEL_EXPORT int32_t jsExecutePendingJob(JSRuntime* runtime);

/* Evaluation and calls */
JARVEL_EXPORT JSValue* jsEval(JSContext* context, const char* source, size_t length, const char* fileName,
                              int32_t flags);
JARVEL_EXPORT JSValue* jsCall(JSContext* context, JSValue* function, JSValue* thisValue, int32_t count,
                              JSValue* arguments);
JARVEL_EXPORT JSValue* jsThrow(JSContext* context, JSValue* value);

/* Value makers */
JARVEL_EXPORT JSValue* jsUNDEFINED(void);
JARVEL_EXPORT JSValue* jsNewBool(JSContext* context, int32_t value);
JARVEL_EXPORT JSValue* jsNewInt64(JSContext* context, int64_t value);
JARVEL_EXPORT JSValue* jsNewFloat64(JSContext* context, double value);
JARVEL_EXPORT JSValue* jsNewString(JSContext* context, const char* text);
JARVEL_EXPORT JSValue* jsNewArray(JSContext* context);
JARVEL_EXPORT JSValue* jsNewObject(JSContext* context);
JARVEL_EXPORT JSValue* jsNewError(JSContext* context);
JARVEL_EXPORT JSValue* jsNewArrayBufferCopy(JSContext* context, const uint8_t* bytes, size_t length);
JARVEL_EXPORT JSValue* jsNewObjectClass(JSContext* context, uint32_t classId, uintptr_t opaque);
JARVEL_EXPORT JSValue* jsNewCFunction(JSContext* context, JSValue* data);
JARVEL_EXPORT JSValue* jsNewPromiseCapability(JSContext* context, JSValue* resolvingFunctions);
JARVEL_EXPORT JSValue* jsDupValue(JSContext* context, JSValue* value);
JARVEL_EXPORT JSValue* jsAtomToValue(JSContext* context, uint32_t atom);
JARVEL_EXPORT JSValue* jsGetProperty(JSContext* context, JSValue* object, uint32_t atom);
JARVEL_EXPORT JSValue* jsGetException(JSContext* context);
JARVEL_EXPORT uint32_t jsNewClass(JSContext* context, const char* name);

/* Tests and conversions */
JARVEL_EXPORT int32_t jsIsException(JSValue* value);
JARVEL_EXPORT int32_t jsIsArray(JSContext* context, JSValue* value);
JARVEL_EXPORT int32_t jsIsError(JSContext* context, JSValue* value);
JARVEL_EXPORT int32_t jsIsFunction(JSContext* context, JSValue* value);
JARVEL_EXPORT int32_t jsIsPromise(JSContext* context, JSValue* value);
JARVEL_EXPORT int32_t jsToBool(JSContext* context, JSValue* value);
JARVEL_EXPORT int64_t jsToInt64(JSContext* context, JSValue* value);
JARVEL_EXPORT double jsToFloat64(JSContext* context, JSValue* value);
JARVEL_EXPORT const char* jsToCString(JSContext* context, JSValue* value);
JARVEL_EXPORT void jsFreeCString(JSContext* context, const char* text);
JARVEL_EXPORT uint32_t jsValueToAtom(JSContext* context, JSValue* value);
JARVEL_EXPORT void jsFreeAtom(JSContext* context, uint32_t atom);

/* Properties */
JARVEL_EXPORT int32_t jsDefinePropertyValue(JSContext* context, JSValue* object, uint32_t atom, JSValue* value,
                                            int32_t flags);
JARVEL_EXPORT int32_t jsGetOwnPropertyNames(JSContext* context, JSPropertyEnum** table, uint32_t* count,
                                            JSValue* object, int32_t flags);
JARVEL_EXPORT uint32_t jsPropertyEnumGetAtom(JSPropertyEnum* table, int32_t index);
JARVEL_EXPORT void jsFree(JSContext* context, void* memory);
JARVEL_EXPORT uintptr_t jsGetObjectOpaque(JSValue* value, uint32_t classId);
JARVEL_EXPORT uint8_t* jsGetArrayBuffer(JSContext* context, size_t* size, JSValue* value);

/* Raw access and release */
JARVEL_EXPORT int32_t jsValueGetTag(JSValue* value);
JARVEL_EXPORT uintptr_t jsValueGetPtr(JSValue* value);
JARVEL_EXPORT int32_t jsTagIsFloat64(int32_t tag);
JARVEL_EXPORT void setJSValueList(JSValue* list, uint32_t index, JSValue* value);
JARVEL_EXPORT uint32_t sizeOfJSValue(void);
JARVEL_EXPORT void jsFreeValue(JSContext* context, JSValue* value, int32_t freeBox);

/* Auxiliary interface: one set of process-wide host-function slots, reached from scripts through
   the global VELK_JS_NATIVE_BRIDGE_sendMessage. A host function answers a value box; the bridge
   takes over the box (its value becomes the script call's result and its memory is released). */
typedef JSValue* (*JarvelHostFunction)(JSContext* context, const char* name, const char* message);

JARVEL_EXPORT JSRuntime* JS_NewRuntimeQuelmBridge(void* unused);
JARVEL_EXPORT JSContext* JS_NewContextQuelmBridge(JSRuntime* runtime, JarvelHostFunction consoleLog,
                                                  JarvelHostFunction setTimeout, JarvelHostFunction sendNative);
JARVEL_EXPORT int32_t JSEvalWrapper(JSContext* context, const char* source, size_t length, const char* fileName,
                                    int32_t flags, int32_t* errorFlag, void* unused, const char** text);
JARVEL_EXPORT int32_t callJsFunction1Arg(JSContext* context, JSValue* function, JSValue* argument, void* unused,
                                         const char** text);
JARVEL_EXPORT int32_t JS_JSONStringifyQuelmWrapper(JSContext* context, JSValue* value, void* unused, const char** text);
JARVEL_EXPORT void* JS_GetNullValue(JSContext* context);
JARVEL_EXPORT int32_t JS_IsArrayQuelmWrapper(JSContext* context, JSValue* value);
JARVEL_EXPORT JSValue* jsDupValueRT(JSContext* context, JSValue* value);
JARVEL_EXPORT void jsFreeValueRT(JSRuntime* runtime, JSValue* value, int32_t freeBox);
JARVEL_EXPORT JSValue* jsNULL(void);
JARVEL_EXPORT JSValue* jsEXCEPTION(void);
JARVEL_EXPORT JSValue* copyToHeap(JSValue* value);
JARVEL_EXPORT int32_t getTypeTag(JSValue* value);
JARVEL_EXPORT int32_t doReturnOne(void);

#ifdef __cplusplus
}
#endif

#endif
