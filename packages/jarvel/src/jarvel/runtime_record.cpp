#include "jarvel/runtime_record.h"

#include "jarvel/js_ref.h"

#include <algorithm>

namespace jarvel {

std::shared_ptr<JSRef> RuntimeOpaque::getRef(const std::function<bool(const JSRef&)>& test) const {
    for (const auto& reference : refs) {
        if (test(*reference)) {
            return reference;
        }
    }
    return nullptr;
}

void RuntimeOpaque::removeRef(const JSRef* reference) {
    auto found =
        std::find_if(refs.begin(), refs.end(), [reference](const auto& entry) { return entry.get() == reference; });
    if (found != refs.end()) {
        refs.erase(found);
    }
}

std::map<JSRuntime*, RuntimeOpaque>& runtimeOpaques() {
    // Never destroyed: a runtime that an application keeps until the process ends (in an object
    // made before the first runtime) is closed at exit, after every static made since has gone,
    // and releases its references through its record then.
    static auto* records = new std::map<JSRuntime*, RuntimeOpaque>();
    return *records;
}

RuntimeOpaque* runtimeOpaque(JSRuntime* runtime) {
    auto& records = runtimeOpaques();
    auto found = records.find(runtime);
    return found == records.end() ? nullptr : &found->second;
}

void destroyReferences(RuntimeOpaque& record) {
    while (!record.refs.empty()) {
        std::shared_ptr<JSRef> first = record.refs.front();
        first->destroy();
        record.removeRef(first.get());
    }
}

void releaseAnsweredBoxes(RuntimeOpaque& record) {
    auto boxes = std::move(record.answeredBoxes);
    record.answeredBoxes.clear();
    for (auto [context, box] : boxes) {
        qjs::releaseBoxMemory(context, box);
    }
}

}  // namespace jarvel
