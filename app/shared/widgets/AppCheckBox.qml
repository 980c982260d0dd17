import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material check box: an 18 px box that fills with the primary colour and shows a check mark
// when ticked, inside a 40 px round touch area. `text` (English) is its accessible name; the
// label, when any, is drawn by the row that holds it.
T.CheckBox {
    id: control

    implicitWidth: 40
    implicitHeight: 40 + (Theme.largerTouchTargets ? 4 : 0)
    padding: 0
    hoverEnabled: true
    Accessible.name: qsTr(text)

    indicator: Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: "transparent"
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
            tint: control.checked ? Theme.colors.primary : Theme.colors.onSurface
        }
        FocusRing {
            shown: control.visualFocus
        }
        Rectangle {
            anchors.centerIn: parent
            width: 18
            height: 18
            radius: 2
            color: control.checked ? (control.enabled ? Theme.colors.primary : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)) : "transparent"
            border.width: control.checked ? 0 : 2
            border.color: control.enabled ? Theme.colors.onSurfaceVariant : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)

            AppIcon {
                visible: control.checked
                anchors.centerIn: parent
                name: "check"
                size: 16
                color: Theme.colors.onPrimary
            }
        }
    }
    contentItem: Item {}
}
