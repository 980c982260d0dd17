#pragma once

#include <QString>

// The icon of the program's windows (what the taskbar and the window switcher show), from the
// program's one icon file. On Windows the program file carries that image as its icon resource,
// which Qt's window class takes for every window, so nothing is set there; elsewhere every window
// the application opens is given the file's image.
namespace ProgramWindowIcon {

// False when the file cannot be read as an image: the windows then show none of their own.
bool apply(const QString& iconFile);

}  // namespace ProgramWindowIcon
