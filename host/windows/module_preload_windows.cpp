#include "module_preload.h"

// Windows loads libraries under one loader lock, which the UI thread needs while Qt starts (the
// platform plug-in, its system libraries), so a load on another thread would hold the UI thread
// up rather than overlap it: the engine loads the module itself.
ModulePreload::ModulePreload(std::string) {}

ModulePreload::~ModulePreload() = default;

void ModulePreload::wait() {}

std::string runningProgramFolder() {
    return {};
}

std::string applicationModuleLibraryPath(const std::string&) {
    return {};
}
