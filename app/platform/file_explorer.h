#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Shows a folder in the system's file manager: Explorer on Windows; on Linux the desktop's file
// manager over D-Bus (org.freedesktop.FileManager1), else the default handler for folders.
namespace FileExplorer {

// Returns once the file manager was asked to show `folder`; does not wait for it to close.
// Throws StateError when no file manager could be started.
QCoro::Task<> openFolder(const QString& folder);

// Shows the folder holding `file` with the file selected (Explorer's "/select,"; the desktop's
// ShowItems), or the bare folder where the file manager cannot select. Throws StateError when no
// file manager could be started.
QCoro::Task<> revealFile(const QString& file);

}  // namespace FileExplorer
