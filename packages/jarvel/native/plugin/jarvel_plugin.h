// The plug-in library of the script-engine package. It is registered like every other native
// plug-in and adds one plug-in object that does nothing: scripts run through jarvel_bridge, which
// the application opens itself.
#pragma once

#include "plugin_registrar.h"

#if defined(_WIN32)
#if defined(JARVEL_PLUGIN_BUILDING)
#define JARVEL_PLUGIN_EXPORT __declspec(dllexport)
#else
#define JARVEL_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define JARVEL_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace jarvel {

class JarvelPlugin : public plugin_host::Plugin {
public:
    ~JarvelPlugin() override;
};

}  // namespace jarvel

extern "C" {
// Adds one JarvelPlugin to the registrar of `registrar`, which owns it from then on. Never fails
// outward: a host calls it during start-up and reads nothing back.
JARVEL_PLUGIN_EXPORT void JarvelPluginCApiRegisterWithRegistrar(PluginRegistrarHandle* registrar);
}
