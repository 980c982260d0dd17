/*
 * Pairs the default store path with the platform's protector, both looked up at each call.
 */
#include "support/program_protected_store.h"

#include "shared/utils/app_folders.h"

namespace test_support {

ProtectedStore programProtectedStore() {
    return {ProtectedStore::defaultPath(), DataProtector::platformDefault(AppFolders::applicationSupportFolder())};
}

}  // namespace test_support
