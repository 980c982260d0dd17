#include "module_preload.h"

// Windows maps libraries under one loader lock, which the UI thread needs while Qt starts (the
// platform plug-in and its system libraries), so a load on another thread would contend with the
// UI thread rather than overlap it: the engine loads the module itself.
void preloadModuleLibrary(const std::string&) {}

std::string runningProgramFolder() {
    return {};
}

std::string applicationModuleLibraryPath(const std::string&) {
    return {};
}
