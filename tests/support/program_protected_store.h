#pragma once

#include "services/storage/protected_store.h"

namespace test_support {

// The protected store where the program keeps its own, in the application data folder in force
// when it is made, sealed as the program seals it.
ProtectedStore programProtectedStore();

}  // namespace test_support
