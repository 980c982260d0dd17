#pragma once

#include <exception>

// The answer of a call that can come to nothing, with the reason why it did. The reason travels
// with the answer, so a caller that tells the user why reads its own call's reason, never one a
// call beside it (on the same tool, the same source) left behind meanwhile.
template <typename T>
struct Reasoned {
    T value{};
    // Why the call came to nothing: null when it did not, or when it had nothing to do.
    std::exception_ptr failure;
};
