import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material checkbox without a label of its own (`text`, English, is its accessible name):
// an 18 px box, filled with the primary colour and a check mark while checked, in a 40 px
// touch area.
T.CheckBox {
    id: control

    hoverEnabled: true
    implicitWidth: 40 + (Theme.largerTouchTargets ? 4 : 0)
    implicitHeight: implicitWidth
    padding: 0
    Accessible.name: qsTr(text)

    indicator: Rectangle {
        anchors.centerIn: parent
        width: 18
        height: 18
        radius: 3
        color: control.checked ? Theme.colors.primary : "transparent"
        border.width: control.checked ? 0 : 2
        border.color: Theme.colors.onSurfaceVariant
        AppIcon {
            anchors.centerIn: parent
            visible: control.checked
            name: "check"
            size: 16
            color: Theme.colors.onPrimary
        }
    }
    contentItem: Item {}
    background: Rectangle {
        radius: width / 2
        color: "transparent"
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
        }
        FocusRing {
            shown: control.visualFocus
        }
    }
}
