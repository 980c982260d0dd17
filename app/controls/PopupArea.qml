import QtQuick

// The part of its window a dialog, sheet or menu keeps within, in the window's coordinates: the
// application window's `popupArea` (inside the frame's margins and shadow, below its title bar),
// the whole window elsewhere. It lies in the popup's background, an item of the window, and
// gives the popup's margins: `gap` more than the window's edges leave outside the area.
Item {
    property real gap: 0

    readonly property var hostWindow: Window.window
    readonly property real windowWidth: hostWindow ? hostWindow.width : 0
    readonly property real windowHeight: hostWindow ? hostWindow.height : 0
    readonly property rect area: hostWindow && hostWindow.popupArea !== undefined
                                 ? hostWindow.popupArea
                                 : Qt.rect(0, 0, windowWidth, windowHeight)
    readonly property real leftMargin: area.x + gap
    readonly property real topMargin: area.y + gap
    readonly property real rightMargin: windowWidth - area.x - area.width + gap
    readonly property real bottomMargin: windowHeight - area.y - area.height + gap
}
