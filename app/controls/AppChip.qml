import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A selectable stadium chip without a border line. `text` is English.
T.Button {
    id: control

    property string iconName: ""
    // The icon's colour, the check mark's while checked.
    property color iconColor: checked ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant

    checkable: true
    hoverEnabled: true
    leftPadding: 8 + 8
    rightPadding: 8 + 8
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(32, implicitContentHeight + topPadding + bottomPadding) + (Theme.largerTouchTargets ? 4 : 0)
    Accessible.name: qsTr(text)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)
    Accessible.onToggleAction: AccessibleActions.click(control)

    contentItem: Row {
        spacing: 6
        AppIcon {
            visible: control.checked || control.iconName !== ""
            name: control.checked ? "check" : control.iconName
            size: 18
            color: control.iconColor
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            english: control.text
            textRole: "labelLarge"
            color: control.checked ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: height / 2
        color: control.checked ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerHigh
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
        }
    }
}
