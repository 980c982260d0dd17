#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The licences of what the application ships from others, for whoever shows them. A licence is
// added as a routine that produces its entries only when the registry is read, so that adding
// one costs nothing at start-up: nothing reads an asset before someone asks for the licences.
namespace LicenseRegistry {

struct Entry {
    // The packages the licence covers.
    QStringList packages;
    // The licence text, one paragraph per line of the original.
    QStringList paragraphs;
};

using Collector = std::function<QList<Entry>()>;

void addLicense(Collector collector);
// Runs every collector added so far, in the order they were added.
QList<Entry> licenses();
// An entry whose paragraphs are the lines of `text` ("\n", "\r\n" or "\r"), blank lines left out.
Entry entryWithLineBreaks(const QStringList& packages, const QString& text);
// Forgets every collector (tests).
void reset();

}  // namespace LicenseRegistry
