import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// One destination of the navigation bar or rail: an icon in a pill indicator over its label
// (English). The selected item fills the pill with the secondary container.
T.Button {
    id: control

    property string iconName: ""
    property bool selected: false

    hoverEnabled: true
    implicitWidth: Math.max(64, indicator.width + 16)
    implicitHeight: 64 + (Theme.largerTouchTargets ? 4 : 0)
    Accessible.name: qsTr(text)
    Accessible.role: Accessible.PageTab
    Accessible.checked: selected

    indicator: Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: 56
        height: 32
        radius: 16
        color: control.selected ? Theme.colors.secondaryContainer : "transparent"
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
        }
        AppIcon {
            anchors.centerIn: parent
            name: control.iconName
            color: control.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
        }
    }
    contentItem: Item {
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            english: control.text
            textRole: "labelMedium"
            baseWeight: control.selected ? Font.Bold : Font.Medium
            color: control.selected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
        }
    }
    background: Item {}
}
