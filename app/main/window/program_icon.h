#pragma once

#include <QString>

// The program's one icon file, drawn from its mark when it is built: the window, the tray and the
// desktop notifications show it. data/tools/icon.ico beside the executable (its resolved path),
// else assets/icon.ico under the working folder, which is not tested for existence.
QString programIconPath();
