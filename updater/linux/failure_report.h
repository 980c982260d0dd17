#pragma once

#include <QString>

// Tells the user why the installer stopped: one error dialog when a display is there, and always
// a line on standard error (the detail goes only there).
void reportFailure(int& argc, char** argv, const QString& message, const QString& detail);
