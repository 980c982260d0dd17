#pragma once

#include "support/held_to_file_modes.h"
#include "support/no_free_file_descriptors.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace test_support {

// What holds a prevention until it goes. Its deleter is a plain function: destroying it makes no
// virtual call, which the sanitizers check by reading memory through a pipe, and no descriptor
// may be free for that (see NoFreeFileDescriptors).
using Prevention = std::unique_ptr<void, void (*)(void*)>;

template <typename T, typename... Args>
Prevention prevention(Args&&... args) {
    return Prevention(new T(std::forward<Args>(args)...), [](void* held) { delete static_cast<T*>(held); });
}

// A way in which a file that is there cannot be opened, as the user meets it: a file the user may
// not read, or no file descriptor left. `prevent` makes it so for the file at a path for as long
// as what it gives lives (the file's mode comes back with it); `reason` is what the system then
// says.
struct UnopenableFile {
    const char* what;
    std::function<Prevention(const QString& path)> prevent;
    const char* reason;
};

// A file the user may not read, as made for an UnopenableFile: mode 000, with this thread held
// to modes as any user is (root included), until it goes.
class UnreadableFile {
public:
    explicit UnreadableFile(QString path) : _path(std::move(path)), _mode(QFile::permissions(_path)) {
        QFile::setPermissions(_path, {});
    }
    ~UnreadableFile() { QFile::setPermissions(_path, _mode); }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
    QString _path;
    QFile::Permissions _mode;
    HeldToFileModes _heldToModes;
};

// The file the user may not read comes first: under the sanitizers, a type the run has not met
// before cannot be checked while no descriptor is free, and that case meets the same types.
inline std::vector<UnopenableFile> unopenableFiles() {
    return {
        {"a file the user may not read", [](const QString& path) { return prevention<UnreadableFile>(path); },
         "Permission denied"},
        {"no file descriptor left", [](const QString&) { return prevention<NoFreeFileDescriptors>(); },
         "Too many open files"},
    };
}

}  // namespace test_support
