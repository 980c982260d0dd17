#pragma once

#include "jarvel/bridge_exports.h"
#include "jarvel/host_value.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace jarvel {

// A reference between the host and the engine that cannot be copied across (a script object or
// function, a host object handed to a script). Counted by hand: alive while the count is 0 or
// more; `free` below 0 destroys it. Every reference made with a context is registered in its
// runtime's record, so that closing the runtime releases whatever is still alive.
class JSRef : public std::enable_shared_from_this<JSRef> {
public:
    virtual ~JSRef() = default;

    int count() const { return count_; }
    void dup() { ++count_; }
    virtual void free();
    virtual void destroy() = 0;
    virtual QString toText() const = 0;

    // `dup` or `free` every reference found in a value, entering each list and map once.
    static void dupRecursive(const HostValue& value);
    static void freeRecursive(const HostValue& value);

protected:
    int count_ = 0;
};

// Something a script or the host can call.
class JSInvokable {
public:
    virtual ~JSInvokable() = default;
    virtual HostValue invoke(const HostList& arguments, const HostValue& thisVal = {}) = 0;

    // A host function becomes a QuelmFunction; every other value stays as it is.
    static HostValue wrap(const HostValue& value);
};

// A script value held by the host, with a reference of its own.
class JSObject : public JSRef {
public:
    static std::shared_ptr<JSObject> create(JSContext* context, JSValue* value);

    void destroy() override;
    QString toText() const override;

    JSValue* value() const { return value_; }
    JSContext* context() const { return context_; }

protected:
    JSObject(JSContext* context, JSValue* value);
    void registerInRuntime();

    JSValue* value_;
    JSContext* context_;
};

class JSFunction : public JSObject, public JSInvokable {
public:
    static std::shared_ptr<JSFunction> create(JSContext* context, JSValue* value);

    // Calls the script function; a script exception is thrown as its converted value.
    HostValue invoke(const HostList& arguments, const HostValue& thisVal = {}) override;

private:
    using JSObject::JSObject;
};

// A host value standing behind an engine object (or held for a promise's resolving function). Its
// identity number is the opaque word of the engine object that stands for it.
class QuelmObject : public JSRef {
public:
    static std::shared_ptr<QuelmObject> create(JSContext* context, HostValue held);
    static std::shared_ptr<QuelmObject> fromAddress(JSRuntime* runtime, std::uintptr_t identity);

    void destroy() override;
    QString toText() const override;

    const HostValue& held() const { return held_; }
    std::uintptr_t identity() const { return identity_; }

private:
    QuelmObject(JSContext* context, HostValue held);

    HostValue held_;
    JSContext* context_;
    std::uintptr_t identity_;
};

// A host function made callable from scripts. Its count only ever goes down: it lives as long as
// whatever holds it.
class QuelmFunction : public JSRef, public JSInvokable {
public:
    explicit QuelmFunction(HostFunctionPtr function) : function_(std::move(function)) {}

    void free() override { --count_; }
    void destroy() override {}
    QString toText() const override { return QStringLiteral("Closure: HostFunction"); }
    // Arguments converted for the call live for its duration: a host function that keeps one
    // `dup`s it first.
    HostValue invoke(const HostList& arguments, const HostValue& thisVal = {}) override;

private:
    HostFunctionPtr function_;
};

}  // namespace jarvel
