#pragma once

#include <cstdint>

namespace jarvel {

// Kinds of event the bridge raises on a runtime's channel.
enum class ChannelType : std::intptr_t {
    Call = 0,
    ModuleRequest = 1,
    PromiseRejection = 2,
    ReleaseObject = 3,
};

// The one native callback handed to every engine runtime: finds the runtime's record and hands
// the event to its handler. Never lets an exception out into the bridge.
extern "C" void* channelDispacher(void* contextOrRuntime, std::intptr_t type, void* argument);

}  // namespace jarvel
