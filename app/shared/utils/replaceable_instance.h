#pragma once

#include <mutex>

// The process-wide instance of a service, which a test may replace with one of its own.
// `get` gives the replacement while one is set, else the default: made by `makeDefault` at the
// first call that needs it and kept until the process ends (never destroyed, so that work still
// running at exit finds it). Declare one per service at namespace scope; its constructor is
// constexpr, so it is ready before any other static code runs.
template <typename T>
class ReplaceableInstance {
public:
    using Factory = T* (*)();

    explicit constexpr ReplaceableInstance(Factory makeDefault) : _makeDefault(makeDefault) {}

    ReplaceableInstance(const ReplaceableInstance&) = delete;
    ReplaceableInstance& operator=(const ReplaceableInstance&) = delete;

    T& get() {
        if (_replacement) {
            return *_replacement;
        }
        std::call_once(_made, [this] { _default = _makeDefault(); });
        return *_default;
    }

    // Puts `replacement` in place of the default; nullptr puts the default back.
    void replace(T* replacement) { _replacement = replacement; }

private:
    Factory _makeDefault;
    std::once_flag _made;
    T* _default = nullptr;
    T* _replacement = nullptr;
};
