/*
 * Keeps host and engine objects alive for each other through hand-kept counts. JSObject and
 * JSFunction hold an engine value for the host, while QuelmObject holds a host value for the
 * engine. Their `create` methods enter them in the runtime's record, and `destroy` takes them out
 * and gives up what they hold. Calls cross in both directions through `invoke`, which converts or
 * releases the arguments around the call.
 */
#include "jarvel/js_ref.h"

#include "jarvel/runtime_record.h"
#include "jarvel/value_conversion.h"

#include <set>

namespace jarvel {

namespace {

// Applies the action to references in lists and in map values; map keys are not entered. Only
// containers are remembered, so a cycle ends, but a reference listed twice is acted on twice.
void callRecursive(const HostValue& value, void (JSRef::*action)(), std::set<const void*>& visited) {
    if (auto list = value.get<HostListPtr>()) {
        if (!visited.insert(list->get()).second) {
            return;
        }
        // Works on a copy, since the action may destroy references and so lead to changes in the
        // shared list.
        const HostList items = **list;
        for (const auto& item : items) {
            callRecursive(item, action, visited);
        }
    } else if (auto map = value.get<HostMapPtr>()) {
        if (!visited.insert(map->get()).second) {
            return;
        }
        const HostMap entries = **map;
        for (const auto& entry : entries) {
            callRecursive(entry.second, action, visited);
        }
    } else if (auto reference = value.get<std::shared_ptr<JSRef>>()) {
        // Keeps the object alive through an action that may drop its other owners.
        std::shared_ptr<JSRef> keep = *reference;
        (keep.get()->*action)();
    }
}

// Starts at 1, which leaves 0 to mean no object in `fromAddress`.
std::uintptr_t nextIdentity() {
    static std::uintptr_t last = 0;
    return ++last;
}

}  // namespace

// A new reference has count 0, so a single `free` takes it to -1 and destroys it. After one `dup`
// it takes two: 1, 0, -1.
void JSRef::free() {
    if (--count_ < 0) {
        destroy();
    }
}

void JSRef::dupRecursive(const HostValue& value) {
    std::set<const void*> visited;
    callRecursive(value, &JSRef::dup, visited);
}

void JSRef::freeRecursive(const HostValue& value) {
    std::set<const void*> visited;
    callRecursive(value, &JSRef::free, visited);
}

HostValue JSInvokable::wrap(const HostValue& value) {
    if (auto function = value.get<HostFunctionPtr>()) {
        return HostValue(std::static_pointer_cast<JSRef>(std::make_shared<QuelmFunction>(*function)));
    }
    return value;
}

// Takes an engine reference of its own, so the caller still has to free the value it passed in.
JSObject::JSObject(JSContext* context, JSValue* value) : value_(qjs::jsDupValue(context, value)), context_(context) {
    if (!value_) {
        throw std::bad_alloc();
    }
}

// Called from `create` and not the constructor, because `shared_from_this` works only once a
// shared_ptr owns the object.
void JSObject::registerInRuntime() {
    if (RuntimeOpaque* record = runtimeOpaque(qjs::jsGetRuntime(context_))) {
        record->refs.push_back(shared_from_this());
    }
}

std::shared_ptr<JSObject> JSObject::create(JSContext* context, JSValue* value) {
    std::shared_ptr<JSObject> object(new JSObject(context, value));
    object->registerInRuntime();
    return object;
}

void JSObject::destroy() {
    // The runtime's record may hold the last shared_ptr, and removing it there would otherwise
    // delete this object in mid-call.
    auto keep = shared_from_this();
    JSValue* value = value_;
    JSContext* context = context_;
    // Cleared before anything is released, so a repeated or nested `destroy` finds nothing left to
    // free.
    value_ = nullptr;
    context_ = nullptr;
    if (value && context) {
        if (RuntimeOpaque* record = runtimeOpaque(qjs::jsGetRuntime(context))) {
            record->removeRef(this);
        }
        qjs::jsFreeValue(context, value);
    }
}

QString JSObject::toText() const {
    if (!value_ || !context_) {
        return QStringLiteral("JSObject(released)");
    }
    return qjs::jsToCString(context_, value_);
}

std::shared_ptr<JSFunction> JSFunction::create(JSContext* context, JSValue* value) {
    std::shared_ptr<JSFunction> function(new JSFunction(context, value));
    function->registerInRuntime();
    return function;
}

// Every argument and `this` is converted to an engine value that this call owns and frees, whether
// the conversion fails, the script throws or the call succeeds.
HostValue JSFunction::invoke(const HostList& arguments, const HostValue& thisVal) {
    if (!value_ || !context_) {
        throw JSError(QStringLiteral("InternalError: JSValue released"));
    }
    // The script may release this very function, which clears `context_`; the copy is still there
    // for the cleanup.
    JSContext* context = context_;
    std::vector<JSValue*> boxes;
    boxes.reserve(arguments.size());
    auto releaseAll = [&](JSValue* thisBox) {
        qjs::jsFreeValue(context, thisBox);
        for (JSValue* box : boxes) {
            qjs::jsFreeValue(context, box);
        }
    };
    // Outside the try block: if this conversion throws, there are no boxes to free yet.
    JSValue* thisBox = quelmToJs(context, thisVal);
    try {
        for (const auto& argument : arguments) {
            boxes.push_back(quelmToJs(context, argument));
        }
    } catch (...) {
        releaseAll(thisBox);
        throw;
    }
    JSValue* result = qjs::jsCall(context, value_, thisBox, boxes);
    releaseAll(thisBox);
    if (qjs::jsIsException(result)) {
        // The result is only the exception marker; the error itself is fetched from the context on
        // the next line.
        qjs::jsFreeValue(context, result);
        throwValue(parseJSException(context));
    }
    return convertAndRelease(context, result);
}

QuelmObject::QuelmObject(JSContext* context, HostValue held)
    : held_(std::move(held)), context_(context), identity_(nextIdentity()) {
    // Holds a count on a wrapped reference, which `destroy` gives back.
    if (auto reference = held_.get<std::shared_ptr<JSRef>>()) {
        (*reference)->dup();
    }
}

std::shared_ptr<QuelmObject> QuelmObject::create(JSContext* context, HostValue held) {
    std::shared_ptr<QuelmObject> object(new QuelmObject(context, std::move(held)));
    if (RuntimeOpaque* record = runtimeOpaque(qjs::jsGetRuntime(context))) {
        record->refs.push_back(object);
    }
    return object;
}

// Searches the record by number instead of turning the number into a pointer, so one whose object
// has been removed gives null and not a dangling address.
std::shared_ptr<QuelmObject> QuelmObject::fromAddress(JSRuntime* runtime, std::uintptr_t identity) {
    RuntimeOpaque* record = runtimeOpaque(runtime);
    if (!record || identity == 0) {
        return nullptr;
    }
    auto found = record->getRef([identity](const JSRef& reference) {
        auto object = dynamic_cast<const QuelmObject*>(&reference);
        return object && object->identity_ == identity;
    });
    return std::static_pointer_cast<QuelmObject>(found);
}

void QuelmObject::destroy() {
    auto keep = shared_from_this();
    // The held value moves to a local, so the object already reads as released while the rest is
    // undone. A second call stops at the null context.
    HostValue held = std::move(held_);
    held_ = HostValue();
    JSContext* context = context_;
    context_ = nullptr;
    if (!context) {
        return;
    }
    if (RuntimeOpaque* record = runtimeOpaque(qjs::jsGetRuntime(context))) {
        record->removeRef(this);
    }
    if (auto reference = held.get<std::shared_ptr<JSRef>>()) {
        (*reference)->free();
    }
}

QString QuelmObject::toText() const {
    return context_ ? held_.toText() : QStringLiteral("QuelmObject(released)");
}

// Releases the arguments and `this` after the call, on return and on exception alike. A reference
// with count 0 is therefore destroyed here unless the host function raised its count.
HostValue QuelmFunction::invoke(const HostList& arguments, const HostValue& thisVal) {
    auto releaseArguments = [&] {
        JSRef::freeRecursive(HostValue::list(arguments));
        JSRef::freeRecursive(thisVal);
    };
    try {
        HostValue result = function_->call(arguments, thisVal);
        releaseArguments();
        return result;
    } catch (...) {
        releaseArguments();
        throw;
    }
}

}  // namespace jarvel
