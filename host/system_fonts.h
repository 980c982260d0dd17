#pragma once

// Reads the system's fonts again after one was installed or removed while the program runs, so
// that text laid out from then on can use it; the application's own fonts stay registered.
void reloadSystemFonts();
