import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// One entry of an AppMenu: an optional leading icon and its English label; `checked` marks
// the current choice of a menu that chooses.
T.MenuItem {
    id: control

    property string iconName: ""

    hoverEnabled: true
    leftPadding: 16
    rightPadding: 16
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 48
    Accessible.name: qsTr(text)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)
    // Offered for the items of a menu that chooses (checkable), which Qt lets toggle.
    Accessible.onToggleAction: AccessibleActions.click(control)

    contentItem: Row {
        spacing: 12
        AppIcon {
            visible: control.iconName !== "" || control.checkable
            name: control.checkable ? "check" : control.iconName
            opacity: !control.checkable || control.checked ? 1 : 0
            size: 20
            color: Theme.colors.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            english: control.text
            textRole: "bodyLarge"
            color: control.enabled ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
            opacity: control.enabled ? 1 : 0.5
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        color: "transparent"
        StateLayer {
            hovered: control.hovered || control.highlighted
            pressed: control.pressed
        }
    }
}
