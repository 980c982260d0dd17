#pragma once

#include <QString>

#include <array>

// Version texts of the application compared as four numbers.
namespace AppVersion {

// The text up to the first "-" or "+", split at "."; the first four parts as integers (a part
// that is not one, or a missing part, counts as 0).
std::array<qint64, 4> numeric(const QString& text);

// Whether `candidate` is greater than `current`; suffixes and a fifth part never count.
bool isNewer(const QString& candidate, const QString& current);

}  // namespace AppVersion
