#pragma once

#include <QString>

namespace jarvel {

// The binding's diagnostics (script console output, channel and timer failures) go to standard
// output, never to the application log: script output is not the application's record.
void printDiagnostic(const QString& line);

}  // namespace jarvel
