#pragma once

#include "jarvel/bridge_exports.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace jarvel {

class JSRef;

// What the binding keeps per engine runtime: its channel handler, every engine reference still
// alive (so that closing the runtime can release them), the class id of host objects, and the
// boxes answered to script calls, whose memory is released once the bridge has copied them.
struct RuntimeOpaque {
    qjs::ChannelHandler handler;
    std::vector<std::shared_ptr<JSRef>> refs;
    std::optional<std::uint32_t> objectClassId;
    std::vector<std::pair<JSContext*, JSValue*>> answeredBoxes;

    std::shared_ptr<JSRef> getRef(const std::function<bool(const JSRef&)>& test) const;
    void removeRef(const JSRef* reference);
};

// Records by engine runtime handle; made by qjs::jsNewRuntime, dropped by qjs::jsFreeRuntime.
std::map<JSRuntime*, RuntimeOpaque>& runtimeOpaques();
RuntimeOpaque* runtimeOpaque(JSRuntime* runtime);

// Destroys every reference still registered, the first registered first.
void destroyReferences(RuntimeOpaque& record);

// Frees the memory of the boxes answered to earlier script calls.
void releaseAnsweredBoxes(RuntimeOpaque& record);

}  // namespace jarvel
