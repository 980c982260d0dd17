/* Value boxes: makers, tests, conversions, properties and raw access. */
#include <stdlib.h>
#include <string.h>

#include "bridge_internal.h"

/* Cannot release anything when malloc fails, so it suits values without a reference, such as
   numbers, booleans and the exception marker. Values that own a reference go through boxValue. */
JSValue* boxPlainValue(JSValue value) {
    JSValue* box = (JSValue*)malloc(sizeof(JSValue));
    if (box) {
        *box = value;
    }
    return box;
}

JSValue* boxValue(JSContext* context, JSValue value) {
    JSValue* box = boxPlainValue(value);
    if (!box) {
        JS_FreeValue(context, value);
    }
    return box;
}

/* The stack top is recorded first because the host may call from another thread or depth than last
   time, and the engine's overflow check would otherwise measure from the wrong place. */
JSValue* jsEval(JSContext* context, const char* source, size_t length, const char* fileName, int32_t flags) {
    recordStackTop(JS_GetRuntime(context));
    return boxValue(context, JS_Eval(context, source, length, fileName, flags));
}

/* `arguments` is one contiguous array of `count` values, not an array of box pointers;
   setJSValueList fills such an array. */
JSValue* jsCall(JSContext* context, JSValue* function, JSValue* thisValue, int32_t count, JSValue* arguments) {
    recordStackTop(JS_GetRuntime(context));
    return boxValue(context, JS_Call(context, *function, *thisValue, count, arguments));
}

JSValue* jsThrow(JSContext* context, JSValue* value) {
    /* JS_Throw takes over a reference, so the value is duplicated and the caller keeps its own.
       The answer is the bare exception marker, which holds no reference. */
    return boxPlainValue(JS_Throw(context, JS_DupValue(context, *value)));
}

JSValue* jsUNDEFINED(void) {
    return boxPlainValue(JS_UNDEFINED);
}

JSValue* jsNewBool(JSContext* context, int32_t value) {
    (void)context;
    return boxPlainValue(JS_MKVAL(JS_TAG_BOOL, value != 0));
}

JSValue* jsNewInt64(JSContext* context, int64_t value) {
    (void)context;
    /* Whole numbers in the 32-bit range keep the integer tag and others become doubles: 2147483647
       stays an integer, 2147483648 does not. Beyond 2^53 precision is lost, so 9007199254740993
       arrives as 9007199254740992. */
    if (value >= INT32_MIN && value <= INT32_MAX) {
        return boxPlainValue(JS_MKVAL(JS_TAG_INT, (int32_t)value));
    }
    return boxPlainValue(__JS_NewFloat64((double)value));
}

/* Keeps the double tag even for whole numbers, so 1.0 is tagged 8 and not 0. */
JSValue* jsNewFloat64(JSContext* context, double value) {
    (void)context;
    return boxPlainValue(__JS_NewFloat64(value));
}

JSValue* jsNewString(JSContext* context, const char* text) {
    return boxValue(context, JS_NewString(context, text));
}

JSValue* jsNewArray(JSContext* context) {
    return boxValue(context, JS_NewArray(context));
}

JSValue* jsNewObject(JSContext* context) {
    return boxValue(context, JS_NewObject(context));
}

JSValue* jsNewError(JSContext* context) {
    return boxValue(context, JS_NewError(context));
}

JSValue* jsNewArrayBufferCopy(JSContext* context, const uint8_t* bytes, size_t length) {
    return boxValue(context, JS_NewArrayBufferCopy(context, bytes, length));
}

JSValue* jsNewObjectClass(JSContext* context, uint32_t classId, uintptr_t opaque) {
    JSValue object = JS_NewObjectClass(context, (JSClassID)classId);
    /* A failed creation gives the exception marker, which has no place for an opaque word.
       Otherwise the word is stored for jsGetObjectOpaque and is handed back to the host when the
       object is finalised. */
    if (!JS_IsException(object)) {
        JS_SetOpaque(object, (void*)opaque);
    }
    return boxValue(context, object);
}

/* `resolvingFunctions` needs room for two values, which receive the resolve and reject functions
   in that order. The caller owns both references. */
JSValue* jsNewPromiseCapability(JSContext* context, JSValue* resolvingFunctions) {
    return boxValue(context, JS_NewPromiseCapability(context, resolvingFunctions));
}

JSValue* jsDupValue(JSContext* context, JSValue* value) {
    return boxValue(context, JS_DupValue(context, *value));
}

/* The older interface's name for the same function. */
JSValue* jsDupValueRT(JSContext* context, JSValue* value) __attribute__((alias("jsDupValue")));

JSValue* jsAtomToValue(JSContext* context, uint32_t atom) {
    return boxValue(context, JS_AtomToValue(context, (JSAtom)atom));
}

JSValue* jsGetProperty(JSContext* context, JSValue* object, uint32_t atom) {
    return boxValue(context, JS_GetProperty(context, *object, (JSAtom)atom));
}

/* Takes the pending error out of the context, so a second call does not find the same one again. */
JSValue* jsGetException(JSContext* context) {
    return boxValue(context, JS_GetException(context));
}

int32_t jsIsException(JSValue* value) {
    return JS_VALUE_GET_TAG(*value) == JS_TAG_EXCEPTION;
}

int32_t jsIsArray(JSContext* context, JSValue* value) {
    (void)context;
    return JS_IsArray(*value);
}

/* The older interface's name for the same function. */
int32_t JS_IsArrayQuelmWrapper(JSContext* context, JSValue* value) __attribute__((alias("jsIsArray")));

int32_t jsIsError(JSContext* context, JSValue* value) {
    (void)context;
    return JS_IsError(*value);
}

int32_t jsIsFunction(JSContext* context, JSValue* value) {
    return JS_IsFunction(context, *value);
}

int32_t jsIsPromise(JSContext* context, JSValue* value) {
    (void)context;
    return JS_IsPromise(*value);
}

int32_t jsToBool(JSContext* context, JSValue* value) {
    return JS_ToBool(context, *value);
}

/* The conversion status is not returned: a failed conversion answers 0 and leaves its error
   pending in the context. Fractions are cut off, so 3.9 gives 3. */
int64_t jsToInt64(JSContext* context, JSValue* value) {
    int64_t result = 0;
    JS_ToInt64(context, &result, *value);
    return result;
}

double jsToFloat64(JSContext* context, JSValue* value) {
    double result = 0;
    JS_ToFloat64(context, &result, *value);
    return result;
}

/* Converting an object can run its script-defined toString, hence the stack bookkeeping. NULL
   means that the conversion threw; other results are released with jsFreeCString. */
const char* jsToCString(JSContext* context, JSValue* value) {
    recordStackTop(JS_GetRuntime(context));
    return JS_ToCString(context, *value);
}

void jsFreeCString(JSContext* context, const char* text) {
    JS_FreeCString(context, text);
}

/* The atom carries a reference that the caller gives back with jsFreeAtom. */
uint32_t jsValueToAtom(JSContext* context, JSValue* value) {
    return JS_ValueToAtom(context, *value);
}

void jsFreeAtom(JSContext* context, uint32_t atom) {
    JS_FreeAtom(context, (JSAtom)atom);
}

/* The value is passed without duplication and the engine consumes its reference even on failure.
   Afterwards the caller may free the box memory but must not release the value again. */
int32_t jsDefinePropertyValue(JSContext* context, JSValue* object, uint32_t atom, JSValue* value, int32_t flags) {
    int result = JS_DefinePropertyValue(context, *object, (JSAtom)atom, *value, flags);
    return result < 0 ? -1 : result;
}

/* On success the engine allocates the table. The caller releases each entry's atom with jsFreeAtom
   and then the table with jsFree. */
int32_t jsGetOwnPropertyNames(JSContext* context, JSPropertyEnum** table, uint32_t* count, JSValue* object,
                              int32_t flags) {
    return JS_GetOwnPropertyNames(context, table, count, *object, flags) < 0 ? -1 : 0;
}

/* The index is not checked; it must be below the count that jsGetOwnPropertyNames gave. */
uint32_t jsPropertyEnumGetAtom(JSPropertyEnum* table, int32_t index) {
    return table[index].atom;
}

/* For memory from the engine's allocator, such as property tables. Value boxes come from malloc
   and go through jsFreeValue. */
void jsFree(JSContext* context, void* memory) {
    js_free(context, memory);
}

/* Answers 0 when the value is not an object of the given class. */
uintptr_t jsGetObjectOpaque(JSValue* value, uint32_t classId) {
    return (uintptr_t)JS_GetOpaque(*value, (JSClassID)classId);
}

/* The pointer leads into the engine's own buffer, not a copy, so it is usable only while that
   buffer lives. NULL means that the value gave no buffer. */
uint8_t* jsGetArrayBuffer(JSContext* context, size_t* size, JSValue* value) {
    return JS_GetArrayBuffer(context, size, *value);
}

int32_t jsValueGetTag(JSValue* value) {
    return (int32_t)value->tag;
}

/* Copies the payload bits whatever the tag. They are an engine address only for reference-counted
   values, whose tags are negative. */
uintptr_t jsValueGetPtr(JSValue* value) {
    uintptr_t payload;
    memcpy(&payload, &value->u, sizeof(payload));
    return payload;
}

int32_t jsTagIsFloat64(int32_t tag) {
    return tag == JS_TAG_FLOAT64;
}

/* Copies the bits without adding a reference, so the source must outlive the list's use. The index
   is not checked; with 16-byte values, index 2 writes bytes 32 to 47. */
void setJSValueList(JSValue* list, uint32_t index, JSValue* value) {
    memcpy(&list[index], value, sizeof(JSValue));
}

/* Lets a foreign caller size argument arrays: three values need 48 bytes. */
uint32_t sizeOfJSValue(void) {
    return (uint32_t)sizeof(JSValue);
}

/* Pass 0 for `freeBox` when the value sits inside a larger array, such as the two resolving
   functions, since only a pointer that came from malloc may be freed. */
void jsFreeValue(JSContext* context, JSValue* value, int32_t freeBox) {
    JS_FreeValue(context, *value);
    if (freeBox) {
        free(value);
    }
}
