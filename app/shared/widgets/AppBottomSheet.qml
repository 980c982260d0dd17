import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The modal bottom sheet every screen opens: low surface container, top corners rounded 28,
// a drag handle. Slides up unless animations are off.
T.Drawer {
    id: control

    property bool showDragHandle: true
    // When true the sheet may take the full height its content asks for, else at most half.
    property bool isScrollControlled: false

    parent: T.Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    width: Math.min(parent ? parent.width : 640, 640)
    x: parent ? (parent.width - width) / 2 : 0
    height: Math.min(implicitContentHeight + topPadding + bottomPadding,
                     parent ? parent.height * (isScrollControlled ? 1 : 0.5) : 400)
    topPadding: showDragHandle ? 36 : 24
    leftPadding: 24
    rightPadding: 24
    bottomPadding: 24

    readonly property Transition _slide: Transition {
        SmoothedAnimation { velocity: 5 }
    }
    // Without any transition a drawer stays where it rests closed, below the window: while
    // animations are off the sheet still moves, in no time.
    readonly property Transition _jump: Transition {
        NumberAnimation { duration: 0 }
    }
    enter: Theme.animationsOff ? _jump : _slide
    exit: Theme.animationsOff ? _jump : _slide

    background: Item {
        Rectangle {
            // The bottom corners stay square: the rounded rectangle runs past the sheet's end.
            anchors.fill: parent
            anchors.bottomMargin: -28
            radius: 28
            color: Theme.colors.surfaceContainerLow
        }
        Rectangle {
            visible: control.showDragHandle
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            width: 32
            height: 4
            radius: 2
            color: Theme.colors.onSurfaceVariant
            opacity: 0.4
        }
    }
    // A bottom drawer's dimmer is only as wide as the drawer: the scrim reaches out of it to
    // cover the whole window when the sheet is narrower.
    T.Overlay.modal: Item {
        Rectangle {
            x: -parent.x
            width: control.parent ? control.parent.width : parent.width
            height: parent.height
            color: Qt.rgba(Theme.colors.scrim.r, Theme.colors.scrim.g, Theme.colors.scrim.b, 0.32)
        }
    }
}
