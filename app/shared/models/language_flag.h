#pragma once

#include <QString>

// The flag emoji for a language tag: the region subtag when the tag has one (en-us, zh-Hant-TW),
// else the usual region of a well-known language, else the globe "🌐".
QString languageFlag(const QString& languageTag);
