#pragma once

#include <QString>

namespace ExecutableSwap {

// Puts `staged` in place of `target`, keeping the previous target as target + ".backup" until
// the new file is in place. When the move of the new file (or the removal of the backup) fails,
// the target is restored from the backup and the failure passed on.
void replace(const QString& staged, const QString& target);

}  // namespace ExecutableSwap
