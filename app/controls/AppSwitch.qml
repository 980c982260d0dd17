import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material switch: the thumb shows a check mark when on and a cross when off. On is toward the
// end of the line: the right, or the left in right-to-left languages.
T.Switch {
    id: control

    implicitWidth: 52 + leftPadding + rightPadding
    implicitHeight: 32 + topPadding + bottomPadding + (Theme.largerTouchTargets ? 4 : 0)
    padding: 4
    hoverEnabled: true
    Accessible.name: qsTr(text)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)
    Accessible.onToggleAction: AccessibleActions.click(control)

    indicator: Rectangle {
        // Disabled, the switch shows its value faded, as Material's disabled controls do.
        opacity: control.enabled ? 1 : 0.38
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        height: 32
        radius: 16
        color: control.checked ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
        border.width: 2
        border.color: control.checked ? "transparent" : Theme.colors.outline

        Rectangle {
            readonly property real size: control.checked || control.pressed ? 24 : 16
            readonly property real fromStart: control.checked ? parent.width - width - 4 : 4 + (24 - size) / 2
            x: control.mirrored ? parent.width - width - fromStart : fromStart
            anchors.verticalCenter: parent.verticalCenter
            width: size
            height: size
            radius: size / 2
            color: control.checked ? Theme.colors.onPrimary : Theme.colors.outline
            Behavior on x { enabled: !Theme.animationsOff; NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

            AppIcon {
                anchors.centerIn: parent
                name: control.checked ? "check" : "close"
                size: 15
                color: control.checked ? Theme.colors.onPrimaryContainer : Theme.colors.surfaceContainerHighest
            }
        }
    }
    contentItem: Item {}
}
