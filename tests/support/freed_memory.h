#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace test_support {

// Deletes `object` and fills the memory it held with a pattern that holds no valid pointer, so
// that code still reading the freed object (a coroutine resumed on a page that is gone) fails at
// once instead of reading whatever happened to be left there. The allocator hands a block of the
// size just freed out again first; the block taken back stays taken (and reachable) until the
// process ends. Under AddressSanitizer the freed block is held back, and the read is reported
// anyway.
template <typename T>
void destroyAndPoison(std::unique_ptr<T>& object) {
    // Never destroyed: the blocks stay reachable until the process ends, so the leak check at exit
    // does not count them.
    static auto* const taken = new std::vector<void*>;
    object.reset();
    if (void* reused = std::malloc(sizeof(T))) {
        std::memset(reused, 0xa5, sizeof(T));
        taken->push_back(reused);
    }
}

}  // namespace test_support
