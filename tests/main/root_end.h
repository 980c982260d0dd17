// How a test lets the composition root go: as the program ends, a settings change still waiting
// for its quiet period is stored first. Without that its waiters would stay suspended for ever,
// and the leak check would blame them on the test.
#pragma once

#include "main/app_composition.h"

#include <memory>

inline void endRoot(std::unique_ptr<AppComposition>& root) {
    if (root) {
        root->flushBeforeExit();
        root.reset();
    }
}
