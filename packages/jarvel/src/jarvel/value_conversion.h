#pragma once

#include "jarvel/bridge_exports.h"
#include "jarvel/host_value.h"

#include <map>
#include <optional>

namespace jarvel {

// Engine tags the conversions tell apart (the engine's numbering).
namespace tag {
inline constexpr std::int32_t kInt = 0;
inline constexpr std::int32_t kBool = 1;
inline constexpr std::int32_t kObject = -1;
inline constexpr std::int32_t kString = -7;
// Newer engine versions may hand out strings as ropes: still strings.
inline constexpr std::int32_t kStringRope = -6;
}  // namespace tag

// Per-call caches: they keep shared sub-structures shared and let cyclic ones end.
using JsToHostCache = std::map<std::uintptr_t, HostValue>;
using HostToJsCache = std::map<const void*, JSValue*>;

// A script value (the box stays the caller's) as a host value.
HostValue jsToQuelm(JSContext* context, JSValue* value, JsToHostCache* cache = nullptr);
// A host value as a new value box owned by the caller.
JSValue* quelmToJs(JSContext* context, const HostValue& value, HostToJsCache* cache = nullptr);

// Defines one configurable, enumerable, writable property.
void definePropertyValue(JSContext* context, JSValue* object, const HostValue& key, const HostValue& value,
                         HostToJsCache* cache);
// A new box of the named property's value.
JSValue* jsGetPropertyValue(JSContext* context, JSValue* object, const QString& key);

// The pending exception (or the given one) as a host value; a conversion failure becomes the value.
HostValue parseJSException(JSContext* context, JSValue* exception = nullptr);

// Converts the box and releases it, also when the conversion fails.
HostValue convertAndRelease(JSContext* context, JSValue* box, JsToHostCache* cache = nullptr);

}  // namespace jarvel
