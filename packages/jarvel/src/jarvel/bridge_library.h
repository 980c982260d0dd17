#pragma once

#include <QLibrary>
#include <QString>

#include <stdexcept>

namespace jarvel {

// The loader could not open jarvel_bridge or find one of its exports.
class BridgeLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// jarvel_bridge, opened at its first use and kept open for the life of the process.
class BridgeLibrary {
public:
    static BridgeLibrary& instance();

    // The address of an export; opens the library first when needed. Throws BridgeLoadError.
    void* resolve(const char* name);

    // What to open: a path, or the bare file name for the operating system's library search.
    static QString location();

    // The library's file name on this platform.
    static QString fileName();

private:
    BridgeLibrary() = default;
    void open();

    QLibrary library_;
    bool opened_ = false;
};

}  // namespace jarvel
