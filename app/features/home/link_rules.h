#pragma once

#include <QString>

// How the home screen cleans and checks a typed or pasted link.
namespace LinkRules {

// Without control characters (line breaks and tabs among them) and without the marks that
// reorder text for display; everything else as given.
QString withoutControlCharacters(const QString& text);
// Without control characters, trimmed, with every run of whitespace removed wherever it stands
// (long links often arrive broken across lines).
QString normalizeUrl(const QString& text);
// A link that parses with the scheme http or https (any case) and a host.
bool isValidLink(const QString& normalizedText);

}  // namespace LinkRules
