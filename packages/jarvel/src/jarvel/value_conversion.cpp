/*
 * Converts values between the script engine and the host in both directions. `jsToQuelm` chooses
 * the host form by the engine's tag and walks objects recursively; `quelmToJs` chooses the script
 * form by the type the host value holds. Both carry a cache keyed by container address, so shared
 * and cyclic lists and maps keep their shape and the recursion ends. Engine values travel as
 * boxes: an input box stays with the caller and a returned one belongs to the caller, which is why
 * failures are caught, cleaned up after and thrown on.
 */
#include "jarvel/value_conversion.h"

#include "jarvel/js_future.h"
#include "jarvel/js_ref.h"
#include "jarvel/runtime_record.h"

#include <memory>
#include <new>

namespace jarvel {

namespace {

// Engine property flags: configurable, writable, enumerable.
constexpr std::int32_t kPlainPropertyFlags = 7;
// Every kind of own property key, with the enumerable flag filled in.
constexpr std::int32_t kAllPropertyNames = -1;

using qjs::checked;

// Drops the error a failed engine query left pending, so that it cannot surface later.
void clearPendingException(JSContext* context) {
    qjs::jsFreeValue(context, checked(qjs::jsGetException(context)));
}

// Reads one property; a getter that throws has its exception thrown here.
JSValue* propertyOrThrow(JSContext* context, JSValue* object, std::uint32_t atom) {
    JSValue* property = checked(qjs::jsGetProperty(context, object, atom));
    if (qjs::jsIsException(property)) {
        qjs::jsFreeValue(context, property);
        throwValue(parseJSException(context));
    }
    return property;
}

HostValue errorToHost(JSContext* context, JSValue* value) {
    // The text is the error's string form, so a TypeError made with "x" gives "TypeError: x" and
    // not just "x". The stack is read only if it is truthy; `> 0` also leaves out a negative
    // failure answer.
    const QString message = qjs::jsToCString(context, value);
    JSValue* stackBox = jsGetPropertyValue(context, value, QStringLiteral("stack"));
    QString stack;
    try {
        if (qjs::jsToBool(context, stackBox) > 0) {
            stack = qjs::jsToCString(context, stackBox);
        }
    } catch (...) {
        qjs::jsFreeValue(context, stackBox);
        throw;
    }
    qjs::jsFreeValue(context, stackBox);
    return JSError(message, stack);
}

// A script promise becomes a deferred value settled by the promise's own reactions.
HostValue promiseToHost(JSContext* context, JSValue* promise) {
    JSValue* then = jsGetPropertyValue(context, promise, QStringLiteral("then"));
    if (!qjs::jsIsFunction(context, then)) {
        qjs::jsFreeValue(context, then);
        throw JsTypeError("the promise's then is not a function");
    }
    auto future = JsFuture::create();
    // The value lives on in the future after this call returns, so the references inside it are
    // duplicated before it is handed over. A reaction called without arguments settles with null.
    const HostValue onFulfilled = HostValue::function([future](const HostList& arguments, const HostValue&) {
        HostValue value = arguments.empty() ? HostValue() : arguments.front();
        JSRef::dupRecursive(value);
        future->complete(value);
        return HostValue();
    });
    const HostValue onRejected = HostValue::function([future](const HostList& arguments, const HostValue&) {
        HostValue reason = arguments.empty() ? HostValue() : arguments.front();
        JSRef::dupRecursive(reason);
        future->fail(reason);
        return HostValue();
    });
    // Both start as null so that the handler can tell how far things got: if the second conversion
    // fails, `fulfilled` is freed along with `then`; if the first fails, `then` alone is.
    JSValue* fulfilled = nullptr;
    JSValue* rejected = nullptr;
    try {
        fulfilled = quelmToJs(context, onFulfilled);
        rejected = quelmToJs(context, onRejected);
    } catch (...) {
        if (fulfilled) {
            qjs::jsFreeValue(context, fulfilled);
        }
        qjs::jsFreeValue(context, then);
        throw;
    }
    // The reaction promise that `then` answers is not looked at: converting it would chain on
    // forever.
    JSValue* result = qjs::jsCall(context, then, promise, {fulfilled, rejected});
    qjs::jsFreeValue(context, fulfilled);
    qjs::jsFreeValue(context, rejected);
    qjs::jsFreeValue(context, then);
    const bool threw = qjs::jsIsException(result);
    qjs::jsFreeValue(context, result);
    if (threw) {
        throwValue(parseJSException(context));
    }
    return HostValue(future);
}

HostValue arrayToHost(JSContext* context, JSValue* array, JsToHostCache& cache) {
    JSValue* lengthBox = jsGetPropertyValue(context, array, QStringLiteral("length"));
    const std::int64_t length = qjs::jsToInt64(context, lengthBox);
    qjs::jsFreeValue(context, lengthBox);
    auto list = std::make_shared<HostList>();
    // Entered before the elements are converted, so an array that contains itself finds this list:
    // after `a = [1]; a.push(a)` the second item is the same list again. A hole reads as undefined
    // and becomes null, so `[1,,3]` gives three items with null in the middle.
    cache[qjs::jsValueGetPtr(array)] = HostValue(list);
    list->reserve(static_cast<std::size_t>(length > 0 ? length : 0));
    for (std::int64_t index = 0; index < length; ++index) {
        JSValue* key = quelmToJs(context, HostValue(index));
        const std::uint32_t atom = qjs::jsValueToAtom(context, key);
        qjs::jsFreeValue(context, key);
        JSValue* element = nullptr;
        try {
            element = propertyOrThrow(context, array, atom);
        } catch (...) {
            qjs::jsFreeAtom(context, atom);
            throw;
        }
        qjs::jsFreeAtom(context, atom);
        list->push_back(convertAndRelease(context, element, &cache));
    }
    return HostValue(list);
}

HostValue objectToHostMap(JSContext* context, JSValue* object, JsToHostCache& cache) {
    JSPropertyEnum* table = nullptr;
    std::uint32_t count = 0;
    // If the names cannot be listed, the object becomes null and no exception is thrown. On
    // success the table and its atoms have to be freed here, on the normal path and on the failing
    // one.
    if (qjs::jsGetOwnPropertyNames(context, &table, &count, object, kAllPropertyNames) != 0) {
        clearPendingException(context);
        return {};
    }
    auto map = std::make_shared<HostMap>();
    cache[qjs::jsValueGetPtr(object)] = HostValue(map);
    std::uint32_t index = 0;
    try {
        for (; index < count; ++index) {
            const std::uint32_t atom = qjs::jsPropertyEnumGetAtom(table, static_cast<std::int32_t>(index));
            JSValue* keyBox = checked(qjs::jsAtomToValue(context, atom));
            JSValue* valueBox = nullptr;
            try {
                valueBox = propertyOrThrow(context, object, atom);
            } catch (...) {
                qjs::jsFreeValue(context, keyBox);
                throw;
            }
            HostValue key = convertAndRelease(context, keyBox, &cache);
            HostValue value = convertAndRelease(context, valueBox, &cache);
            map->emplace_back(std::move(key), std::move(value));
            qjs::jsFreeAtom(context, atom);
        }
    } catch (...) {
        // The failed index still has its atom, because an atom is freed as the last step of its
        // round: a failure at index 2 of 5 frees atoms 2, 3 and 4 here, while 0 and 1 are already
        // gone.
        for (; index < count; ++index) {
            qjs::jsFreeAtom(context, qjs::jsPropertyEnumGetAtom(table, static_cast<std::int32_t>(index)));
        }
        qjs::jsFree(context, table);
        throw;
    }
    qjs::jsFree(context, table);
    return HostValue(map);
}

// The order of the tests matters. A wrapped host object gives back the value it holds, and an
// ArrayBuffer is copied into a byte array. Only then is the cache asked; it knows just lists and
// maps, so a function met twice gives two references. Functions, errors, promises and arrays are
// objects too, so they are tested before the map, which takes whatever is left, such as class
// instances.
HostValue objectToHost(JSContext* context, JSValue* value, JsToHostCache& cache) {
    JSRuntime* runtime = qjs::jsGetRuntime(context);
    RuntimeOpaque* record = runtimeOpaque(runtime);
    if (record && record->objectClassId) {
        const std::uintptr_t identity = qjs::jsGetObjectOpaque(value, *record->objectClassId);
        if (auto object = QuelmObject::fromAddress(runtime, identity)) {
            return object->held();
        }
    }
    std::size_t size = 0;
    if (const std::uint8_t* bytes = qjs::jsGetArrayBuffer(context, &size, value)) {
        return QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    }
    clearPendingException(context);
    if (auto cached = cache.find(qjs::jsValueGetPtr(value)); cached != cache.end()) {
        return cached->second;
    }
    if (qjs::jsIsFunction(context, value)) {
        return HostValue(std::static_pointer_cast<JSRef>(JSFunction::create(context, value)));
    }
    if (qjs::jsIsError(context, value)) {
        return errorToHost(context, value);
    }
    if (qjs::jsIsPromise(context, value)) {
        return promiseToHost(context, value);
    }
    if (qjs::jsIsArray(context, value)) {
        return arrayToHost(context, value, cache);
    }
    return objectToHostMap(context, value, cache);
}

JSValue* errorToJs(JSContext* context, const JSError& error, HostToJsCache* cache) {
    JSValue* object = checked(qjs::jsNewError(context));
    try {
        definePropertyValue(context, object, QStringLiteral("name"), QString(), cache);
        definePropertyValue(context, object, QStringLiteral("message"), error.message(), cache);
        definePropertyValue(context, object, QStringLiteral("stack"), error.stack(), cache);
    } catch (...) {
        qjs::jsFreeValue(context, object);
        throw;
    }
    return object;
}

// Rethrows the stored exception to learn its type: one derived from std::exception keeps its
// `what()` text, read as UTF-8, and anything else becomes "Unknown failure".
JSError failureToError(const HostFailure& failure) {
    try {
        std::rethrow_exception(failure.error);
    } catch (const std::exception& error) {
        return JSError(QString::fromUtf8(error.what()));
    } catch (...) {
        return JSError(QStringLiteral("Unknown failure"));
    }
}

// A deferred value becomes a script promise that settles when the deferred value does.
JSValue* futureToJs(JSContext* context, const JsFuturePtr& future) {
    const std::size_t size = qjs::sizeOfJSValue();
    // One zeroed block takes both resolving functions side by side: with 16-byte values it has 32
    // bytes, `resolving` at 0 and `rejecting` at 16. The block frees its own memory, so the two
    // boxes must not be freed as separate allocations.
    std::unique_ptr<unsigned char[]> pair(new unsigned char[2 * size]());
    auto* resolving = reinterpret_cast<JSValue*>(pair.get());
    auto* rejecting = reinterpret_cast<JSValue*>(pair.get() + size);
    JSValue* promise = checked(qjs::jsNewPromiseCapability(context, resolving));
    if (qjs::jsIsException(promise)) {
        return promise;
    }
    auto resolve = JSFunction::create(context, resolving);
    auto reject = JSFunction::create(context, rejecting);
    qjs::jsFreeValue(context, resolving, false);
    qjs::jsFreeValue(context, rejecting, false);
    // The holders are made before `resolve` and `reject` give up their first references, so that
    // the functions stay available until the future settles. The settling callback then frees the
    // holders, even when the call into script threw.
    auto resolveHolder = QuelmObject::create(context, HostValue(std::static_pointer_cast<JSRef>(resolve)));
    auto rejectHolder = QuelmObject::create(context, HostValue(std::static_pointer_cast<JSRef>(reject)));
    resolve->free();
    reject->free();
    future->onSettled([resolve, reject, resolveHolder, rejectHolder](const JsFuture::Outcome& outcome) {
        try {
            (outcome.failed ? reject : resolve)->invoke({outcome.value});
        } catch (...) {
            // The runtime was closed meanwhile: there is no script left to tell.
        }
        resolveHolder->free();
        rejectHolder->free();
    });
    return promise;
}

JSValue* hostObjectToJs(JSContext* context, const HostValue& value) {
    const HostValue wrapped = JSInvokable::wrap(value);
    RuntimeOpaque* record = runtimeOpaque(qjs::jsGetRuntime(context));
    if (!record || !record->objectClassId || *record->objectClassId == 0) {
        return checked(qjs::jsUNDEFINED());
    }
    auto holder = QuelmObject::create(context, wrapped);
    // The script object carries the holder's identity. `objectToHost` reads it back to find the
    // held value, so a host object that passes through script returns as itself.
    JSValue* object = checked(qjs::jsNewObjectClass(context, *record->objectClassId, holder->identity()));
    auto reference = wrapped.get<std::shared_ptr<JSRef>>();
    const bool callable = reference && dynamic_cast<JSInvokable*>(reference->get()) != nullptr;
    if (!callable || qjs::jsIsException(object)) {
        return object;
    }
    // An invokable is put behind an engine function that carries the wrapper object as its data.
    // When script calls it, `answerCall` receives that data and converts it back to find what to
    // invoke.
    JSValue* function = qjs::jsNewCFunction(context, object);
    qjs::jsFreeValue(context, object);
    return checked(function);
}

JSValue* containerToJs(JSContext* context, const HostValue& value, HostToJsCache& cache) {
    // The address of the list or map itself is the key, so a list that holds one shared list twice
    // becomes an array whose two slots are the same script array.
    const void* identity = value.get<HostListPtr>() ? static_cast<const void*>(value.get<HostListPtr>()->get())
                                                    : static_cast<const void*>(value.get<HostMapPtr>()->get());
    if (auto cached = cache.find(identity); cached != cache.end()) {
        return checked(qjs::jsDupValue(context, cached->second));
    }
    const bool isList = value.is<HostListPtr>();
    JSValue* object = checked(isList ? qjs::jsNewArray(context) : qjs::jsNewObject(context));
    // The cache takes a reference of its own before filling starts, which lets a container refer
    // to itself. `quelmToJs` releases that reference at the end, so the handler below frees just
    // `object`.
    cache[identity] = checked(qjs::jsDupValue(context, object));
    try {
        if (isList) {
            const HostList items = **value.get<HostListPtr>();
            for (std::size_t index = 0; index < items.size(); ++index) {
                definePropertyValue(context, object, HostValue(static_cast<std::int64_t>(index)), items[index], &cache);
            }
        } else {
            const HostMap entries = **value.get<HostMapPtr>();
            for (const auto& [key, item] : entries) {
                definePropertyValue(context, object, key, item, &cache);
            }
        }
    } catch (...) {
        qjs::jsFreeValue(context, object);
        throw;
    }
    return object;
}

JSValue* convertToJs(JSContext* context, const HostValue& value, HostToJsCache& cache) {
    const auto& data = value.data();
    if (value.isNull()) {
        return checked(qjs::jsUNDEFINED());
    }
    if (auto failure = std::get_if<HostFailure>(&data)) {
        return errorToJs(context, failureToError(*failure), &cache);
    }
    if (auto error = std::get_if<JSError>(&data)) {
        return errorToJs(context, *error, &cache);
    }
    if (auto reference = std::get_if<std::shared_ptr<JSRef>>(&data)) {
        if (auto object = std::dynamic_pointer_cast<JSObject>(*reference)) {
            // A script object goes back as itself, through a new reference. Once released it has
            // no engine value left to duplicate, so it is refused.
            if (!object->value() || !object->context()) {
                throw JsStateError("JSValue released");
            }
            return checked(qjs::jsDupValue(context, object->value()));
        }
        return hostObjectToJs(context, value);
    }
    if (auto future = std::get_if<std::shared_ptr<JsFuture>>(&data)) {
        return futureToJs(context, *future);
    }
    if (auto flag = std::get_if<bool>(&data)) {
        return checked(qjs::jsNewBool(context, *flag ? 1 : 0));
    }
    if (auto integer = std::get_if<std::int64_t>(&data)) {
        return checked(qjs::jsNewInt64(context, *integer));
    }
    if (auto real = std::get_if<double>(&data)) {
        return checked(qjs::jsNewFloat64(context, *real));
    }
    if (auto text = std::get_if<QString>(&data)) {
        return qjs::jsNewString(context, *text);
    }
    if (auto bytes = std::get_if<QByteArray>(&data)) {
        return checked(qjs::jsNewArrayBufferCopy(context, reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                                 static_cast<std::size_t>(bytes->size())));
    }
    if (value.is<HostListPtr>() || value.is<HostMapPtr>()) {
        return containerToJs(context, value, cache);
    }
    return hostObjectToJs(context, value);
}

}  // namespace

// Reads `value` without freeing it. Nested conversions pass their cache along; a call without one
// starts afresh. The engine's tag decides the host number type: float64 gives a double, the int
// tag a 64-bit integer. Tags without a case, such as those of undefined, null and symbols, give a
// null host value.
HostValue jsToQuelm(JSContext* context, JSValue* value, JsToHostCache* cache) {
    JsToHostCache ownCache;
    JsToHostCache& used = cache ? *cache : ownCache;
    const std::int32_t valueTag = qjs::jsValueGetTag(value);
    if (qjs::jsTagIsFloat64(valueTag)) {
        return qjs::jsToFloat64(context, value);
    }
    switch (valueTag) {
    case tag::kInt: return qjs::jsToInt64(context, value);
    case tag::kBool: return qjs::jsToBool(context, value) != 0;
    case tag::kString:
    case tag::kStringRope: return qjs::jsToCString(context, value);
    case tag::kObject: return objectToHost(context, value, used);
    default: return {};
    }
}

// The returned box belongs to the caller. A cache passed in is left for the call that made it to
// release; without one, a cache is made here and released on success and failure alike. `result`
// has a reference of its own, so it survives that release.
JSValue* quelmToJs(JSContext* context, const HostValue& value, HostToJsCache* cache) {
    if (cache) {
        return convertToJs(context, value, *cache);
    }
    // The cache holds a reference of its own to every container made, released when done.
    HostToJsCache ownCache;
    auto releaseCache = [&] {
        for (auto& [identity, box] : ownCache) {
            qjs::jsFreeValue(context, box);
        }
    };
    try {
        JSValue* result = convertToJs(context, value, ownCache);
        releaseCache();
        return result;
    } catch (...) {
        releaseCache();
        throw;
    }
}

// The key may be a host integer as well as a string, since it goes through an atom: index 0 and
// the name "0" reach the same property. The atom is held while the value is converted and is freed
// on both paths.
void definePropertyValue(JSContext* context, JSValue* object, const HostValue& key, const HostValue& value,
                         HostToJsCache* cache) {
    JSValue* keyBox = quelmToJs(context, key, cache);
    const std::uint32_t atom = qjs::jsValueToAtom(context, keyBox);
    qjs::jsFreeValue(context, keyBox);
    JSValue* valueBox = nullptr;
    try {
        valueBox = quelmToJs(context, value, cache);
    } catch (...) {
        qjs::jsFreeAtom(context, atom);
        throw;
    }
    qjs::jsDefinePropertyValue(context, object, atom, valueBox, kPlainPropertyFlags);
    // The property owns the value's reference now; only the box memory is left to release.
    qjs::releaseBoxMemory(context, valueBox);
    qjs::jsFreeAtom(context, atom);
}

// Unlike `propertyOrThrow`, this does not turn a throwing getter into a host exception: the
// returned box is then the exception marker, and the error stays pending in the context.
JSValue* jsGetPropertyValue(JSContext* context, JSValue* object, const QString& key) {
    JSValue* keyBox = qjs::jsNewString(context, key);
    const std::uint32_t atom = qjs::jsValueToAtom(context, keyBox);
    JSValue* property = qjs::jsGetProperty(context, object, atom);
    qjs::jsFreeAtom(context, atom);
    qjs::jsFreeValue(context, keyBox);
    return checked(property);
}

// A given `exception` is read and left with its owner. Without one, the pending error is taken out
// of the context and its box freed, so a second call does not see it again. If the conversion
// fails, that failure is returned as the value, so the caller still has something to report.
HostValue parseJSException(JSContext* context, JSValue* exception) {
    if (exception) {
        try {
            return jsToQuelm(context, exception);
        } catch (...) {
            return failureValue(std::current_exception());
        }
    }
    JSValue* pending = checked(qjs::jsGetException(context));
    try {
        return convertAndRelease(context, pending);
    } catch (...) {
        return failureValue(std::current_exception());
    }
}

// Frees `box` whether or not the conversion succeeds, so a caller hands the box over and must not
// use it afterwards.
HostValue convertAndRelease(JSContext* context, JSValue* box, JsToHostCache* cache) {
    HostValue value;
    try {
        value = jsToQuelm(context, box, cache);
    } catch (...) {
        qjs::jsFreeValue(context, box);
        throw;
    }
    qjs::jsFreeValue(context, box);
    return value;
}

}  // namespace jarvel
