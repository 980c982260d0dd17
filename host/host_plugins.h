#pragma once

#include "plugin_registrar.h"

#include <memory>
#include <string>
#include <vector>

// The registrars the program hands to its native plug-in libraries: one per plug-in name, made on
// the first request and kept until the registry ends, which tells each library (through the
// destruction handler it installed) that its registrar is gone. The registry ends with the UI
// engine, so plug-in objects never outlive it.
class HostPluginRegistry {
public:
    HostPluginRegistry() = default;
    ~HostPluginRegistry();
    HostPluginRegistry(const HostPluginRegistry&) = delete;
    HostPluginRegistry& operator=(const HostPluginRegistry&) = delete;

    PluginRegistrarHandle* registrarFor(const std::string& pluginName);
    // The names asked for so far, in the order of the first request.
    std::vector<std::string> pluginNames() const;
    // The names whose library took its registrar (it asked to hear of the registrar's end).
    std::vector<std::string> heldRegistrars() const;

private:
    struct Registrar {
        PluginRegistrarHandle handle;
        std::string name;
        PluginRegistrarDestructionHandler onDestroyed = nullptr;
    };
    static void setDestructionHandler(PluginRegistrarHandle* handle, PluginRegistrarDestructionHandler handler);

    std::vector<std::unique_ptr<Registrar>> _registrars;
};

// Registers every native plug-in library the program is linked with. The program imports them at
// load time, so it does not start when one of them is missing.
void registerPlugins(HostPluginRegistry& registry);
