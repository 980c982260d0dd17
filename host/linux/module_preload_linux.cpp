#include "module_preload.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

void preloadModuleLibrary(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // The flags the QML engine's plug-in loader uses, so that its own load finds the library as
    // it would have loaded it (binding at load time measured slower). The library stays for the
    // process's life, as that loader keeps it.
    dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
}

std::string runningProgramFolder() {
    std::array<char, 4096> program{};
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size() - 1);
    if (length <= 0) {
        return {};
    }
    const std::string path(program.data(), static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

std::string applicationModuleLibraryPath(const std::string& programFolder) {
    if (programFolder.empty()) {
        return {};
    }
    return programFolder + "/data/qml/Tavrane/App/" TAVRANE_APP_PLUGIN_FILE;
}
