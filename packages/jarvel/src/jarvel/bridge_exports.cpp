/*
 * Wraps the raw bridge exports that need more than a plain call: text conversion, argument layout,
 * null checks and the record kept for each runtime. A runtime is made first and gets its record,
 * then a context is made on it and fills in the record's class id; freeing the runtime removes the
 * record again. A null answer from the bridge becomes an exception here, so callers of these
 * wrappers need not test the boxes they get.
 */
#include "jarvel/bridge_exports.h"

#include "jarvel/channel_dispatcher.h"
#include "jarvel/js_error.h"
#include "jarvel/runtime_record.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace jarvel::qjs {

JSValue* checked(JSValue* box) {
    if (!box) {
        throw std::bad_alloc();
    }
    return box;
}

std::uint32_t sizeOfJSValue() {
    static const std::uint32_t size = sizeOfJSValueExport();
    return size;
}

JSValue* jsEval(JSContext* context, const QString& script) {
    const QByteArray source = script.toUtf8();
    static const char fileName[] = "<eval>";
    // The engine reads up to the first NUL, as the script's own text would end there.
    return checked(raw::jsEval(context, source.constData(), std::strlen(source.constData()), fileName, 0));
}

JSValue* jsCall(JSContext* context, JSValue* function, JSValue* thisValue, const std::vector<JSValue*>& arguments) {
    const std::size_t size = sizeOfJSValue();
    // The bridge takes the arguments as one block of values laid side by side: three arguments of
    // 16 bytes each need 48 bytes. An empty list still gets a one-byte block, and the count passed
    // with it is 0.
    std::unique_ptr<unsigned char[]> block(new unsigned char[arguments.empty() ? 1 : size * arguments.size()]());
    auto* list = reinterpret_cast<JSValue*>(block.get());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        setJSValueList(list, static_cast<std::uint32_t>(i), arguments[i]);
    }
    // A duplicate keeps the function alive even if the call drops the last other reference.
    JSValue* keepAlive = checked(jsDupValue(context, function));
    JSValue* result = raw::jsCall(context, function, thisValue, static_cast<std::int32_t>(arguments.size()), list);
    // Released before the result is checked, so that a null result, which throws, does not leak
    // the duplicate.
    jsFreeValue(context, keepAlive);
    return checked(result);
}

JSRuntime* jsNewRuntime(ChannelHandler handler) {
    JSRuntime* runtime = raw::jsNewRuntime(&channelDispacher, 0);
    if (!runtime) {
        throw std::bad_alloc();
    }
    // The handler can only be reached once this record is stored; an event without a record is
    // answered with null by channelDispacher.
    runtimeOpaques()[runtime] = RuntimeOpaque{std::move(handler), {}, std::nullopt, {}};
    return runtime;
}

JSContext* jsNewContext(JSRuntime* runtime) {
    JSContext* context = raw::jsNewContext(runtime);
    if (!context) {
        throw JsStateError("Context create failed!");
    }
    RuntimeOpaque* record = runtimeOpaque(runtime);
    if (!record) {
        throw JsStateError("Runtime has been released!");
    }
    // Registering a class needs a context, so the id is set here and not in jsNewRuntime.
    record->objectClassId = jsNewClass(context);
    return context;
}

std::uint32_t jsNewClass(JSContext* context) {
    return raw::jsNewClass(context, "QuelmObject");
}

void jsFreeRuntime(JSRuntime* runtime) {
    if (RuntimeOpaque* record = runtimeOpaque(runtime)) {
        // The references go first, while the engine is still alive. The record is erased before
        // the engine is freed, so a release event raised during that last call finds no handler to
        // run.
        destroyReferences(*record);
        runtimeOpaques().erase(runtime);
    }
    raw::jsFreeRuntime(runtime);
}

QString jsToCString(JSContext* context, JSValue* value) {
    const char* text = raw::jsToCString(context, value);
    if (!text) {
        throw JsRecoverableError("JSValue cannot convert to string");
    }
    // fromUtf8 copies the text, which is why the engine's string can be freed before returning.
    QString result = QString::fromUtf8(text);
    jsFreeCString(context, text);
    return result;
}

JSValue* jsNewString(JSContext* context, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return checked(raw::jsNewString(context, bytes.constData()));
}

void jsFreeValue(JSContext* context, JSValue* value, bool free) {
    raw::jsFreeValue(context, value, free ? 1 : 0);
}

void releaseBoxMemory(JSContext* context, JSValue* box) {
    JSValue* undefined = checked(jsUNDEFINED());
    // Index 0 treats the box as a list of one value, so its content is overwritten in place.
    setJSValueList(box, 0, undefined);
    jsFreeValue(context, box);
    jsFreeValue(context, undefined);
}

}  // namespace jarvel::qjs
