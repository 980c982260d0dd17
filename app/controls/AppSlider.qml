import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material slider: a 16 px track, rounded at its outer ends, whose active part (primary) runs
// from the start to the handle and whose inactive part (highest surface container) from the
// handle to the end, each kept 6 px clear of the 4 px handle bar; a stop dot marks the end.
T.Slider {
    id: control

    readonly property real _gap: 6
    // Where the 4 px handle bar starts within the track.
    readonly property real _handleX: visualPosition * (availableWidth - 4)
    readonly property color _active: enabled ? Theme.colors.primary : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)
    readonly property color _inactive: enabled ? Theme.colors.surfaceContainerHighest : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.12)

    implicitWidth: 200
    implicitHeight: 44 + (Theme.largerTouchTargets ? 4 : 0)
    hoverEnabled: true
    // As the arrow keys do: a step, reported as a move of the user's.
    Accessible.onIncreaseAction: {
        if (enabled) {
            increase()
            moved()
        }
    }
    Accessible.onDecreaseAction: {
        if (enabled) {
            decrease()
            moved()
        }
    }

    background: Item {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 16

        // The part before the handle on the left of the screen, the part after it on the right;
        // which of them is active depends on the layout direction.
        SegmentShape {
            width: Math.max(0, control._handleX - control._gap)
            height: parent.height
            roundLeft: true
            roundRight: false
            squareRadius: 2
            color: control.mirrored ? control._inactive : control._active
        }
        SegmentShape {
            x: control._handleX + 4 + control._gap
            width: Math.max(0, parent.width - x)
            height: parent.height
            roundLeft: false
            roundRight: true
            squareRadius: 2
            color: control.mirrored ? control._active : control._inactive
        }
        // The stop indicator at the end of the inactive part.
        Rectangle {
            readonly property bool endVisible: control.mirrored ? control._handleX > 16 : control._handleX < parent.width - 20
            visible: endVisible
            width: 4
            height: 4
            radius: 2
            x: control.mirrored ? 6 : parent.width - 10
            anchors.verticalCenter: parent.verticalCenter
            color: control._active
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control._handleX + (4 - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.pressed ? 2 : 4
        height: 44
        radius: width / 2
        color: control._active

        FocusRing {
            shown: control.visualFocus
            shapeRadius: 2
        }
    }
}
