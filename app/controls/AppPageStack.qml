import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The page stack screens push their pages on: a short fade-through between pages, none at all
// while animations are off.
T.StackView {
    id: control

    readonly property int _duration: Theme.animationsOff ? 0 : 220

    pushEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: control._duration; easing.type: Easing.OutCubic }
    }
    pushExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: control._duration }
    }
    popEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: control._duration; easing.type: Easing.OutCubic }
    }
    popExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: control._duration }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit
}
