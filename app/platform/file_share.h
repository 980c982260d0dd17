#pragma once

#include <QString>

class QWindow;

// Offers a file to other programs the way the system does it: on Windows the system's share
// sheet for the file (Explorer's "Share"); on Linux, which has no share sheet of its own, the
// file goes on the clipboard as a file (text/uri-list), ready to be pasted into another program
// or a file manager.
namespace FileShare {

enum class Way {
    // The system's share sheet is open for the file.
    shareSheet,
    // The file is on the clipboard; the user is told to paste it where it should go.
    clipboard,
};

// `window` is the window the share sheet belongs to. The receiving program knows the file by its
// name: the shell's share sheet takes no subject of its own. Throws StateError when the file
// cannot be offered.
Way shareFile(const QString& path, QWindow* window);

}  // namespace FileShare
