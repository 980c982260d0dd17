import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material check box; `text` (English, optional) stands beside it and is its accessible name.
T.CheckBox {
    id: control

    hoverEnabled: true
    spacing: 12
    padding: 4
    implicitWidth: implicitIndicatorWidth + (text !== "" ? spacing + implicitContentWidth : 0) + leftPadding + rightPadding
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    Accessible.name: qsTr(text)

    indicator: Rectangle {
        x: control.mirrored ? control.width - width - control.leftPadding : control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 18
        implicitHeight: 18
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
        FocusRing { shown: control.visualFocus }
    }
    contentItem: AppText {
        visible: control.text !== ""
        english: control.text
        textRole: "bodyLarge"
        color: Theme.colors.onSurface
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        leftPadding: control.mirrored ? 0 : control.indicator.width + control.spacing
        rightPadding: control.mirrored ? control.indicator.width + control.spacing : 0
    }
}
