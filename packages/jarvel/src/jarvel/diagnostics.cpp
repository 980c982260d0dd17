/*
 * Writes one UTF-8 line to standard output and flushes it at once, so it is not held back in a
 * buffer.
 */
#include "jarvel/diagnostics.h"

#include <cstdio>

namespace jarvel {

void printDiagnostic(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace jarvel
