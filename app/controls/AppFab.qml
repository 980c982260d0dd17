import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The floating action button: the page's main action as an icon on a 56 px square with corner
// radius 22 in the primary container colour, flat. `extended` adds the label (English) beside
// the icon; otherwise the label is only the accessible name.
T.Button {
    id: control

    property string iconName: ""
    property bool extended: false

    hoverEnabled: true
    leftPadding: 16
    rightPadding: extended ? 20 : 16
    implicitWidth: Math.max(56, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 56 + (Theme.largerTouchTargets ? 4 : 0)
    Accessible.name: qsTr(text)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)

    contentItem: Row {
        spacing: 12
        AppIcon {
            name: control.iconName
            color: Theme.colors.onPrimaryContainer
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            visible: control.extended
            english: control.text
            textRole: "labelLarge"
            color: Theme.colors.onPrimaryContainer
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: 22
        color: Theme.colors.primaryContainer
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
            tint: Theme.colors.onPrimaryContainer
        }
        FocusRing {
            shown: control.visualFocus
        }
    }
}
