import QtQuick
import Tavrane.App

// A Material progress indicator, linear or `circular`, showing `value` (0 to 1) or, while
// `indeterminate`, that work goes on. The active part is primary, the track the highest surface
// container, with a small gap between them. Indeterminate indicators stand still while
// animations are off.
Item {
    id: root

    property bool circular: false
    property bool indeterminate: false
    property real value: 0
    property real strokeWidth: 4

    readonly property real _value: Math.max(0, Math.min(1, value))
    readonly property bool _moving: indeterminate && !Theme.animationsOff && visible
    readonly property bool _mirrored: LayoutMirroring.enabled

    implicitWidth: circular ? 48 : 240
    implicitHeight: circular ? 48 : strokeWidth
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Progress")
    Accessible.description: indeterminate ? "" : Math.round(_value * 100) + "%"

    // Circular: the track and the active arc, 4 px apart between their round ends (each end
    // reaches half the stroke beyond its angle).
    Item {
        id: ring

        readonly property real gapDegrees: (4 + root.strokeWidth) / Math.max(1, (width - root.strokeWidth) / 2) * 180 / Math.PI
        // The part of the circle the active arc covers while indeterminate: it grows and shrinks.
        property real sweep: 270

        visible: root.circular
        anchors.fill: parent

        RoundedArc {
            anchors.fill: parent
            visible: !root.indeterminate && root._value < 1
            strokeWidth: root.strokeWidth
            color: Theme.colors.surfaceContainerHighest
            startAngle: root._value * 360 + (root._value > 0 ? ring.gapDegrees : 0)
            sweepAngle: 360 - root._value * 360 - (root._value > 0 ? 2 * ring.gapDegrees : 0)
        }
        RoundedArc {
            id: active
            anchors.fill: parent
            strokeWidth: root.strokeWidth
            color: Theme.colors.primary
            startAngle: 0
            sweepAngle: root.indeterminate ? ring.sweep : root._value * 360
        }
        RotationAnimator {
            target: active
            running: root.circular && root._moving
            from: 0
            to: 360
            duration: 1568
            loops: Animation.Infinite
        }
        // Qt 6.4's qmllint takes the property's starting value for a binding.
        SequentialAnimation on sweep { // qmllint disable property
            running: root.circular && root._moving
            loops: Animation.Infinite
            NumberAnimation { from: 20; to: 270; duration: 667; easing.type: Easing.InOutCubic }
            NumberAnimation { from: 270; to: 20; duration: 667; easing.type: Easing.InOutCubic }
        }
    }

    // Linear: the active part from the start, the track after the gap, a stop dot at the end.
    Item {
        id: line

        readonly property real gap: 4
        // While indeterminate: where the moving bar's head is, as a share of the width.
        property real head: 0.7

        visible: !root.circular
        anchors.fill: parent

        Rectangle {
            id: activeBar
            height: parent.height
            radius: height / 2
            color: Theme.colors.primary
            readonly property real from: root.indeterminate ? (line.head - 0.45) * line.width : 0
            readonly property real to: root.indeterminate ? line.head * line.width : root._value * line.width
            x: root._mirrored ? line.width - Math.min(line.width, to) : Math.max(0, from)
            width: Math.max(0, Math.min(line.width, to) - Math.max(0, from))
        }
        Rectangle {
            readonly property real from: root.indeterminate ? 0 : activeBar.width > 0 ? activeBar.width + line.gap : 0
            height: parent.height
            radius: height / 2
            color: Theme.colors.surfaceContainerHighest
            x: root._mirrored ? 0 : from
            width: Math.max(0, line.width - from)
            visible: !root.indeterminate && root._value < 1
        }
        Rectangle {
            visible: !root.indeterminate && root._value < 1
            width: root.strokeWidth
            height: root.strokeWidth
            radius: width / 2
            x: root._mirrored ? 0 : line.width - width
            color: Theme.colors.primary
        }
        // While indeterminate the track shows behind the moving bar.
        Rectangle {
            z: -1
            visible: root.indeterminate
            anchors.fill: parent
            radius: height / 2
            color: Theme.colors.surfaceContainerHighest
        }
        // Qt 6.4's qmllint takes the property's starting value for a binding.
        NumberAnimation on head { // qmllint disable property
            running: !root.circular && root._moving
            from: 0
            to: 1.45
            duration: 1800
            loops: Animation.Infinite
            easing.type: Easing.InOutCubic
        }
    }
}
