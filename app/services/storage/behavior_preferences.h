#pragma once

// The two behaviour choices the preference store keeps by index.

// What deleting a download removes ("delete_preference").
enum class DeletePreference { ask = 0, listOnly = 1, fileOnly = 2, both = 3 };

// What closing the window does ("windows_close_behavior").
enum class WindowsCloseBehavior { ask = 0, minimizeToTray = 1, exit = 2 };

// A stored index out of range reads as `ask`.
inline DeletePreference deletePreferenceFromIndex(long long index) {
    return index >= 0 && index <= 3 ? static_cast<DeletePreference>(index) : DeletePreference::ask;
}

inline WindowsCloseBehavior windowsCloseBehaviorFromIndex(long long index) {
    return index >= 0 && index <= 2 ? static_cast<WindowsCloseBehavior>(index) : WindowsCloseBehavior::ask;
}
