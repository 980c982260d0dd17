#include "jarvel_plugin.h"

#include <memory>

namespace jarvel {

JarvelPlugin::~JarvelPlugin() = default;

}  // namespace jarvel

void JarvelPluginCApiRegisterWithRegistrar(PluginRegistrarHandle* registrar) {
    if (!registrar) {
        return;
    }
    try {
        plugin_host::PluginRegistrarManager::instance().registrarFor(registrar).addPlugin(
            std::make_unique<jarvel::JarvelPlugin>());
    } catch (...) {
        // Out of memory during start-up: the plug-in holds nothing, so the host goes on without it.
    }
}
