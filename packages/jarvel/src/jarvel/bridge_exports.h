#pragma once

#include "jarvel/bridge_library.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace jarvel {

// Handles of the bridge's interface; the binding never looks inside them. A JSValue is always
// reached through a pointer to its 16-byte box.
struct JSRuntime;
struct JSContext;
struct JSValue;
struct JSPropertyEnum;

using ChannelFunction = void* (*)(void* contextOrRuntime, std::intptr_t type, void* argument);

// One export of jarvel_bridge, looked up by name at its first call and kept.
template <typename Signature>
class BridgeExport;

template <typename Result, typename... Arguments>
class BridgeExport<Result(Arguments...)> {
public:
    constexpr explicit BridgeExport(const char* name) : name_(name) {}

    Result operator()(Arguments... arguments) const {
        if (!function_) {
            function_ = reinterpret_cast<Result (*)(Arguments...)>(BridgeLibrary::instance().resolve(name_));
        }
        return function_(arguments...);
    }

private:
    const char* name_;
    mutable Result (*function_)(Arguments...) = nullptr;
};

// The exports, under their own names. Those with logic of their own (jsEval, jsCall, jsNewRuntime,
// jsNewContext, jsNewClass, jsFreeRuntime, jsToCString, jsNewString, jsFreeValue) are the functions
// declared below; their raw exports live in qjs::raw.
namespace qjs {

namespace raw {
inline const BridgeExport<JSRuntime*(ChannelFunction, std::int64_t)> jsNewRuntime{"jsNewRuntime"};
inline const BridgeExport<void(JSRuntime*)> jsFreeRuntime{"jsFreeRuntime"};
inline const BridgeExport<JSContext*(JSRuntime*)> jsNewContext{"jsNewContext"};
inline const BridgeExport<JSValue*(JSContext*, const char*, std::size_t, const char*, std::int32_t)> jsEval{"jsEval"};
inline const BridgeExport<JSValue*(JSContext*, JSValue*, JSValue*, std::int32_t, JSValue*)> jsCall{"jsCall"};
inline const BridgeExport<JSValue*(JSContext*, const char*)> jsNewString{"jsNewString"};
inline const BridgeExport<std::uint32_t(JSContext*, const char*)> jsNewClass{"jsNewClass"};
inline const BridgeExport<const char*(JSContext*, JSValue*)> jsToCString{"jsToCString"};
inline const BridgeExport<void(JSContext*, JSValue*, std::int32_t)> jsFreeValue{"jsFreeValue"};
}  // namespace raw

inline const BridgeExport<void(JSContext*)> jsFreeContext{"jsFreeContext"};
inline const BridgeExport<JSRuntime*(JSContext*)> jsGetRuntime{"jsGetRuntime"};
inline const BridgeExport<void(JSRuntime*, std::size_t)> jsSetMaxStackSize{"jsSetMaxStackSize"};
inline const BridgeExport<std::int32_t(JSRuntime*)> jsExecutePendingJob{"jsExecutePendingJob"};
inline const BridgeExport<JSValue*(JSContext*, std::int32_t)> jsNewBool{"jsNewBool"};
inline const BridgeExport<JSValue*(JSContext*, std::int64_t)> jsNewInt64{"jsNewInt64"};
inline const BridgeExport<JSValue*(JSContext*, double)> jsNewFloat64{"jsNewFloat64"};
inline const BridgeExport<JSValue*(JSContext*)> jsNewArray{"jsNewArray"};
inline const BridgeExport<JSValue*(JSContext*)> jsNewObject{"jsNewObject"};
inline const BridgeExport<JSValue*(JSContext*, const std::uint8_t*, std::size_t)> jsNewArrayBufferCopy{
    "jsNewArrayBufferCopy"};
inline const BridgeExport<JSValue*(JSContext*, std::uint32_t, std::uintptr_t)> jsNewObjectClass{"jsNewObjectClass"};
inline const BridgeExport<JSValue*(JSContext*)> jsNewError{"jsNewError"};
inline const BridgeExport<JSValue*(JSContext*, JSValue*)> jsNewPromiseCapability{"jsNewPromiseCapability"};
inline const BridgeExport<JSValue*(JSContext*, JSValue*)> jsNewCFunction{"jsNewCFunction"};
inline const BridgeExport<JSValue*()> jsUNDEFINED{"jsUNDEFINED"};
inline const BridgeExport<JSValue*(JSContext*, JSValue*)> jsThrow{"jsThrow"};
inline const BridgeExport<std::int32_t(JSContext*, JSValue*)> jsToBool{"jsToBool"};
inline const BridgeExport<std::int32_t(JSContext*, JSValue*)> jsIsArray{"jsIsArray"};
inline const BridgeExport<std::int32_t(JSContext*, JSValue*)> jsIsError{"jsIsError"};
inline const BridgeExport<std::int32_t(JSContext*, JSValue*)> jsIsFunction{"jsIsFunction"};
inline const BridgeExport<std::int32_t(JSContext*, JSValue*)> jsIsPromise{"jsIsPromise"};
inline const BridgeExport<std::int32_t(JSValue*)> jsIsException{"jsIsException"};
inline const BridgeExport<std::int64_t(JSContext*, JSValue*)> jsToInt64{"jsToInt64"};
inline const BridgeExport<double(JSContext*, JSValue*)> jsToFloat64{"jsToFloat64"};
inline const BridgeExport<void(JSContext*, const char*)> jsFreeCString{"jsFreeCString"};
inline const BridgeExport<std::uint32_t(JSContext*, JSValue*)> jsValueToAtom{"jsValueToAtom"};
inline const BridgeExport<void(JSContext*, std::uint32_t)> jsFreeAtom{"jsFreeAtom"};
inline const BridgeExport<JSValue*(JSContext*, std::uint32_t)> jsAtomToValue{"jsAtomToValue"};
inline const BridgeExport<JSValue*(JSContext*, JSValue*, std::uint32_t)> jsGetProperty{"jsGetProperty"};
inline const BridgeExport<std::int32_t(JSContext*, JSValue*, std::uint32_t, JSValue*, std::int32_t)>
    jsDefinePropertyValue{"jsDefinePropertyValue"};
inline const BridgeExport<std::int32_t(JSContext*, JSPropertyEnum**, std::uint32_t*, JSValue*, std::int32_t)>
    jsGetOwnPropertyNames{"jsGetOwnPropertyNames"};
inline const BridgeExport<std::uint32_t(JSPropertyEnum*, std::int32_t)> jsPropertyEnumGetAtom{"jsPropertyEnumGetAtom"};
inline const BridgeExport<void(JSContext*, void*)> jsFree{"jsFree"};
inline const BridgeExport<std::uintptr_t(JSValue*, std::uint32_t)> jsGetObjectOpaque{"jsGetObjectOpaque"};
inline const BridgeExport<std::uint8_t*(JSContext*, std::size_t*, JSValue*)> jsGetArrayBuffer{"jsGetArrayBuffer"};
inline const BridgeExport<JSValue*(JSContext*)> jsGetException{"jsGetException"};
inline const BridgeExport<JSValue*(JSContext*, JSValue*)> jsDupValue{"jsDupValue"};
inline const BridgeExport<std::int32_t(JSValue*)> jsValueGetTag{"jsValueGetTag"};
inline const BridgeExport<std::uintptr_t(JSValue*)> jsValueGetPtr{"jsValueGetPtr"};
inline const BridgeExport<std::int32_t(std::int32_t)> jsTagIsFloat64{"jsTagIsFloat64"};
inline const BridgeExport<void(JSValue*, std::uint32_t, JSValue*)> setJSValueList{"setJSValueList"};
inline const BridgeExport<std::uint32_t()> sizeOfJSValueExport{"sizeOfJSValue"};

// The size of one engine value, asked once.
std::uint32_t sizeOfJSValue();

// The runtime's channel handler: what channelDispacher hands each event to.
using ChannelHandler = std::function<void*(void* contextOrRuntime, std::intptr_t type, void* argument)>;

JSValue* jsEval(JSContext* context, const QString& script);
JSValue* jsCall(JSContext* context, JSValue* function, JSValue* thisValue, const std::vector<JSValue*>& arguments);
JSRuntime* jsNewRuntime(ChannelHandler handler);
JSContext* jsNewContext(JSRuntime* runtime);
std::uint32_t jsNewClass(JSContext* context);
void jsFreeRuntime(JSRuntime* runtime);
QString jsToCString(JSContext* context, JSValue* value);
JSValue* jsNewString(JSContext* context, const QString& text);
void jsFreeValue(JSContext* context, JSValue* value, bool free = true);

// The box, or std::bad_alloc when the bridge answered none (it ran out of memory).
JSValue* checked(JSValue* box);

// Frees a box whose reference has already passed elsewhere (to a property, or to the engine as a
// call's result): its content is replaced by undefined first, so no reference is released.
void releaseBoxMemory(JSContext* context, JSValue* box);

}  // namespace qjs

}  // namespace jarvel
