#pragma once

#include <string>

// Loading the application module's library ahead of the QML engine, on a thread of its own while
// Qt starts (see BackgroundStep), so that the library's mapping and symbol binding overlap the
// start of the Qt application instead of holding up the first frame when the engine imports the
// module; the engine's own load then finds the library in place. A library that cannot be loaded
// is left to the engine, which reports it. The load holds the dynamic loader's lock throughout, so
// the plug-ins the application object loads meanwhile wait for it.
//
// Everything the load runs (the static initialisers of the library and of the Qt libraries it
// pulls in) must be safe on a thread other than the UI thread and before the application object
// exists: plain constants, resource registrations and the QML module's registration, all of which
// Qt guards with its own locks.

// Loads the library at `path` as the engine's plug-in loader would; nothing for an empty path.
void preloadModuleLibrary(const std::string& path);

// The folder of the running program, read without Qt (before the application object exists).
// Empty where it cannot be read.
std::string runningProgramFolder();
// The application module's library in data/qml/Tavrane/App under the program's folder; empty for
// an empty folder, or where the module is not loaded ahead.
std::string applicationModuleLibraryPath(const std::string& programFolder);
