/*
 * Keeps collectors in one process-wide list and runs them anew on each read; their entries are not
 * cached.
 */
#include "shared/utils/license_registry.h"

#include <QRegularExpression>

namespace LicenseRegistry {

namespace {

QList<Collector>& collectors() {
    // Built on first use, so a collector may be added even during static initialisation.
    static QList<Collector> added;
    return added;
}

}  // namespace

void addLicense(Collector collector) {
    collectors().append(std::move(collector));
}

QList<Entry> licenses() {
    QList<Entry> entries;
    for (const Collector& collect : collectors()) {
        entries += collect();
    }
    return entries;
}

Entry entryWithLineBreaks(const QStringList& packages, const QString& text) {
    // "\r\n" comes first so that a Windows line end is one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList paragraphs;
    for (const QString& line : text.split(lineBreak)) {
        // Trimming serves only the test; a kept line retains its indentation.
        if (!line.trimmed().isEmpty()) {
            paragraphs << line;
        }
    }
    return {packages, paragraphs};
}

void reset() {
    collectors().clear();
}

}  // namespace LicenseRegistry
