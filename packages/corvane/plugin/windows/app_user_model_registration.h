#pragma once

// Makes Windows know the application under its application user model ID, so that its toasts
// show with its name and icon and come back to it: the process's explicit ID, the ID's entry
// under the user's classes (display name, icon) and a Start-menu shortcut to the program that
// carries the ID. Needs no Qt.

#include <string>

namespace corvane::windows_toast {

struct ApplicationIdentity {
    std::wstring id;
    std::wstring displayName;
    std::wstring iconPath;  // empty: the program's own icon
};

// Throws std::invalid_argument for an ID Windows does not take (empty, longer than 128
// characters, holding a space, a backslash or a control character) or a display name that is
// empty; ToastCallError when a Windows call fails.
void registerApplicationIdentity(const ApplicationIdentity& identity);

// The Start-menu shortcut's file name for a display name: characters that a file name cannot
// hold become "_", so the name never leaves the Programs folder.
std::wstring shortcutFileName(const std::wstring& displayName);

}  // namespace corvane::windows_toast
