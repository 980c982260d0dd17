import QtQuick

// Escape and Alt+Left do what a page's "Back" does, from anywhere in its window. The page's back
// control binds `enabled` to its being shown, so that only the page in front answers; an open
// menu, dialog or sheet takes Escape first.
Shortcut {
    sequences: ["Escape", "Alt+Left"]
    context: Qt.WindowShortcut
}
