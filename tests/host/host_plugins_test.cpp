// The program's plug-in registration with the real plug-in library: each library gets a registrar
// of its own name and takes it.

#include "host_plugins.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPlugins, EveryPluginLibraryTakesARegistrarOfItsName) {
    HostPluginRegistry registry;
    registerPlugins(registry);
    EXPECT_EQ(registry.pluginNames(), std::vector<std::string>{"JarvelPluginCApi"});
    EXPECT_EQ(registry.heldRegistrars(), std::vector<std::string>{"JarvelPluginCApi"})
        << "the library did not register with its registrar";
    EXPECT_EQ(registry.registrarFor("JarvelPluginCApi"), registry.registrarFor("JarvelPluginCApi"));
    EXPECT_EQ(registry.pluginNames().size(), 1u) << "asking again gives the same registrar";
}

}  // namespace
