import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material tick box placed before its title (`text`, English) and an optional supporting
// line (`subtitle`, English), without inner spacing; the whole row toggles it.
T.CheckBox {
    id: control

    property string subtitle: ""

    padding: 0
    spacing: 12
    hoverEnabled: true
    implicitWidth: implicitIndicatorWidth + spacing + implicitContentWidth
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight) + (Theme.largerTouchTargets ? 4 : 0)
    Accessible.name: qsTr(text)
    Accessible.description: qsTr(subtitle)

    indicator: Item {
        implicitWidth: 40
        implicitHeight: 40
        x: control.mirrored ? control.width - width : 0
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.colors.onSurface
            opacity: control.pressed ? 0.1 : control.hovered || control.visualFocus ? 0.08 : 0
        }
        Rectangle {
            anchors.centerIn: parent
            width: 18
            height: 18
            radius: 2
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
    }

    contentItem: Column {
        leftPadding: control.mirrored ? 0 : control.indicator.width + control.spacing
        rightPadding: control.mirrored ? control.indicator.width + control.spacing : 0
        spacing: 2

        AppText {
            width: parent.width - parent.leftPadding - parent.rightPadding
            english: control.text
            textRole: "bodyLarge"
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        AppText {
            width: parent.width - parent.leftPadding - parent.rightPadding
            visible: control.subtitle !== ""
            english: control.subtitle
            textRole: "bodySmall"
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
}
