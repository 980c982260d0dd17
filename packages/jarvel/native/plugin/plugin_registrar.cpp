/*
 * Keeps the plug-in objects of each host handle alive until the host reports that handle's end.
 * The first request for a handle makes its registrar and hooks the destruction callback into the
 * handle; the callback moves the registrar out of the shared map, and its plug-ins die as the
 * callback returns. No lock guards the map.
 */
#include "plugin_registrar.h"

namespace plugin_host {

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin) {
    plugins_.push_back(std::move(plugin));
}

PluginRegistrarManager& PluginRegistrarManager::instance() {
    static PluginRegistrarManager manager;
    return manager;
}

PluginRegistrar& PluginRegistrarManager::registrarFor(PluginRegistrarHandle* handle) {
    auto found = registrars_.find(handle);
    if (found != registrars_.end()) {
        return *found->second;
    }
    auto& registrar = registrars_[handle];
    registrar = std::make_unique<PluginRegistrar>();
    // Installed only when the registrar is made, so later requests for the same handle return
    // early and do not install it again.
    if (handle->setDestructionHandler) {
        handle->setDestructionHandler(handle, &PluginRegistrarManager::onRegistrarDestroyed);
    }
    return *registrar;
}

const PluginRegistrar* PluginRegistrarManager::existingRegistrar(PluginRegistrarHandle* handle) const {
    auto found = registrars_.find(handle);
    return found == registrars_.end() ? nullptr : found->second.get();
}

void PluginRegistrarManager::onRegistrarDestroyed(PluginRegistrarHandle* handle) {
    // Taken out of the map first: a plug-in's destructor must find the registrar already gone.
    auto& registrars = instance().registrars_;
    auto found = registrars.find(handle);
    if (found == registrars.end()) {
        return;
    }
    std::unique_ptr<PluginRegistrar> registrar = std::move(found->second);
    registrars.erase(found);
}

}  // namespace plugin_host
