#pragma once

// Gives the program a console to write to where one makes sense: the console of the command
// prompt it was started from, else (only under a debugger) a new console with standard output and
// standard error pointed at it. Started from the shell without a debugger, it has none.
void attachConsole();
