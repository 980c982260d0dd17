// How a host registers native plug-in libraries. The host hands each library a registrar handle;
// the plug-in side keeps one registrar object per handle, which owns the plug-in objects added to
// it and destroys them when the host reports the handle's end (its UI engine shutting down).
#pragma once

#include <map>
#include <memory>
#include <vector>

extern "C" {
typedef struct PluginRegistrarHandle PluginRegistrarHandle;
typedef void (*PluginRegistrarDestructionHandler)(PluginRegistrarHandle* registrar);

// Made and owned by the host. `setDestructionHandler` installs the one function the host calls,
// once, when the registrar goes away; the handle must stay valid until that call returns.
struct PluginRegistrarHandle {
    void* host;
    void (*setDestructionHandler)(PluginRegistrarHandle* registrar, PluginRegistrarDestructionHandler handler);
};
}

namespace plugin_host {

// The base of every plug-in object: its only duty is a virtual destructor.
class Plugin {
public:
    virtual ~Plugin() = default;
};

class PluginRegistrar {
public:
    void addPlugin(std::unique_ptr<Plugin> plugin);
    std::size_t pluginCount() const { return plugins_.size(); }

private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
};

// One registrar object per handle, made at the first request for it.
class PluginRegistrarManager {
public:
    static PluginRegistrarManager& instance();
    PluginRegistrar& registrarFor(PluginRegistrarHandle* handle);
    const PluginRegistrar* existingRegistrar(PluginRegistrarHandle* handle) const;

private:
    static void onRegistrarDestroyed(PluginRegistrarHandle* handle);
    std::map<PluginRegistrarHandle*, std::unique_ptr<PluginRegistrar>> registrars_;
};

}  // namespace plugin_host
