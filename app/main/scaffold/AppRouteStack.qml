import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// One navigator of the router. A page comes in over the page it covers, which stays still: it
// fades in, slides in from 2.5 % of the width on the right (also in right-to-left languages) and
// grows from 99.2 % about its centre, over 340 ms with ease-out cubic; a closing page leaves the
// same way back over 240 ms. While animations are off, pages change at once.
T.StackView {
    id: control

    readonly property real _slide: 0.025 * width

    Transition {
        id: coming
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 340; easing.type: Easing.OutCubic }
        NumberAnimation { property: "x"; from: control._slide; to: 0; duration: 340; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.992; to: 1; duration: 340; easing.type: Easing.OutCubic }
    }
    // The covered page stays where it is, in view until the new page has arrived.
    Transition {
        id: covered
        PauseAnimation { duration: 340 }
    }
    // The way back runs the ease-in cubic curve from its end to its start, which for values
    // running from 1 to 0 is Qt's ease-out cubic.
    Transition {
        id: leaving
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 240; easing.type: Easing.OutCubic }
        NumberAnimation { property: "x"; from: 0; to: control._slide; duration: 240; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1; to: 0.992; duration: 240; easing.type: Easing.OutCubic }
    }

    pushEnter: Theme.animationsOff ? null : coming
    pushExit: Theme.animationsOff ? null : covered
    replaceEnter: Theme.animationsOff ? null : coming
    replaceExit: Theme.animationsOff ? null : covered
    popEnter: null
    popExit: Theme.animationsOff ? null : leaving
}
