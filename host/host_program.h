#pragma once

// Runs the program: the Qt application, the native plug-ins registered for the run, and the QML
// engine with the application module Tavrane.App loaded from data/qml beside the executable,
// whose entry routine makes, places and shows the window. Answers the exit code: 0 when the
// window has been closed (the application's own quit closes it), 1 when the entry routine could
// not be loaded or could not make its window.
int runHostProgram(int& argc, char** argv);
