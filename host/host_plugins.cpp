#include "host_plugins.h"

#include "jarvel_plugin.h"

HostPluginRegistry::~HostPluginRegistry() {
    // The last registrar first, as plug-ins registered later may rely on earlier ones.
    while (!_registrars.empty()) {
        std::unique_ptr<Registrar> registrar = std::move(_registrars.back());
        _registrars.pop_back();
        if (registrar->onDestroyed) {
            registrar->onDestroyed(&registrar->handle);
        }
    }
}

PluginRegistrarHandle* HostPluginRegistry::registrarFor(const std::string& pluginName) {
    for (const auto& registrar : _registrars) {
        if (registrar->name == pluginName) {
            return &registrar->handle;
        }
    }
    auto registrar = std::make_unique<Registrar>();
    registrar->handle.host = registrar.get();
    registrar->handle.setDestructionHandler = &HostPluginRegistry::setDestructionHandler;
    registrar->name = pluginName;
    _registrars.push_back(std::move(registrar));
    return &_registrars.back()->handle;
}

std::vector<std::string> HostPluginRegistry::pluginNames() const {
    std::vector<std::string> names;
    for (const auto& registrar : _registrars) {
        names.push_back(registrar->name);
    }
    return names;
}

std::vector<std::string> HostPluginRegistry::heldRegistrars() const {
    std::vector<std::string> names;
    for (const auto& registrar : _registrars) {
        if (registrar->onDestroyed) {
            names.push_back(registrar->name);
        }
    }
    return names;
}

void HostPluginRegistry::setDestructionHandler(PluginRegistrarHandle* handle,
                                               PluginRegistrarDestructionHandler handler) {
    static_cast<Registrar*>(handle->host)->onDestroyed = handler;
}

void registerPlugins(HostPluginRegistry& registry) {
    // The other platform services of the application (accent colour, displays, sharing, tray, URL
    // and file launching, window management) are Qt's own and need no registration here.
    JarvelPluginCApiRegisterWithRegistrar(registry.registrarFor("JarvelPluginCApi"));
}
