#pragma once

#include <string>
#include <thread>

// Loads the application module's library on a thread of its own while Qt starts, so that the
// library's mapping and symbol binding overlap the start of the Qt application instead of holding
// up the first frame when the QML engine imports the module. The engine's own load then finds the
// library in place. A library that cannot be loaded is left to the engine, which reports it.
//
// Everything the load runs (the static initialisers of the library and of the Qt libraries it
// pulls in) must be safe on a thread other than the UI thread and before the application object
// exists: plain constants, resource registrations and the QML module's registration, all of which
// Qt guards with its own locks.
class ModulePreload {
public:
    explicit ModulePreload(std::string libraryPath);
    // Waits for the load to end.
    ~ModulePreload();
    ModulePreload(const ModulePreload&) = delete;
    ModulePreload& operator=(const ModulePreload&) = delete;

    // Returns once the load has ended, loaded or not. Waiting before the engine imports the
    // module keeps the load off the engine's loader thread.
    void wait();

private:
    std::thread _thread;
};

// The folder of the running program, read without Qt (before the application object exists).
// Empty where it cannot be read.
std::string runningProgramFolder();
// The application module's library in data/qml/Tavrane/App under the program's folder; empty for
// an empty folder, or where the module is not loaded ahead.
std::string applicationModuleLibraryPath(const std::string& programFolder);
