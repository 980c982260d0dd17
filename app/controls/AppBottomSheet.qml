import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The modal bottom sheet every screen opens: low surface container, top corners rounded 28,
// a drag handle. Slides up unless animations are off. It lies within the part of the window the
// interface fills (the application window's `popupArea`: inside the frame's margins, below its
// title bar), the whole window elsewhere.
T.Drawer {
    id: control

    property bool showDragHandle: true
    // When true the sheet may take the full height its content asks for, else at most half.
    property bool isScrollControlled: false
    // The area the sheet and its scrim keep within, in the overlay's coordinates; the whole
    // overlay until the sheet's item lies in a window.
    readonly property rect area: bounds.hostWindow
                                 ? bounds.area
                                 : Qt.rect(0, 0, parent ? parent.width : 640, parent ? parent.height : 800)
    // A drawer always slides in to the window's bottom edge: the part of it below the area is
    // left empty, so that what shows ends where the area ends.
    readonly property real belowArea: parent ? Math.max(0, parent.height - area.y - area.height) : 0

    parent: T.Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    width: Math.min(area.width, 640)
    x: area.x + (area.width - width) / 2
    height: Math.min(implicitContentHeight + topPadding + bottomPadding,
                     belowArea + area.height * (isScrollControlled ? 1 : 0.5))
    topPadding: showDragHandle ? 36 : 24
    leftPadding: 24
    rightPadding: 24
    bottomPadding: 24 + belowArea
    bottomInset: belowArea

    // Closed, it gives the keyboard back to the control that opened it.
    readonly property PopupFocusReturn _focusReturn: PopupFocusReturn { popup: control }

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

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    background: Item { // qmllint disable deferred-property-id
        PopupArea {
            id: bounds
        }

        // The top corners round; the bottom ones stay square.
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: Theme.colors.surfaceContainerLow
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(28, parent.height)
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
    // cover the whole area when the sheet is narrower, and takes the input where it is drawn
    // (the overlay lets through whatever lies outside the dimmer), so that a click beside the
    // sheet closes it and reaches nothing beneath.
    T.Overlay.modal: Item {
        containmentMask: scrim
        Rectangle {
            id: scrim
            x: control.area.x - parent.x
            y: control.area.y - parent.y
            width: control.area.width
            height: control.area.height
            color: Qt.rgba(Theme.colors.scrim.r, Theme.colors.scrim.g, Theme.colors.scrim.b, 0.32)
        }
    }
}
