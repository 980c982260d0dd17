import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A round 48 x 48 icon button. `text` (English) is its accessible name and, while the pointer
// rests on it, its tooltip (above the button, or under it with `tooltipBelow`).
T.Button {
    id: control

    property string iconName: ""
    property color iconColor: Theme.colors.onSurfaceVariant
    property real iconSize: 24
    property bool showTooltip: true
    property bool tooltipBelow: false

    implicitWidth: 48 + (Theme.largerTouchTargets ? 4 : 0)
    implicitHeight: implicitWidth
    hoverEnabled: true
    Accessible.name: qsTr(text)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)

    contentItem: AppIcon {
        name: control.iconName
        size: control.iconSize
        color: control.iconColor
    }
    background: Rectangle {
        radius: width / 2
        color: "transparent"
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
            tint: control.iconColor
        }
        FocusRing {
            shown: control.visualFocus
        }
    }
    // Made only while the pointer is over the button.
    Loader {
        active: control.showTooltip && control.hovered && control.text !== ""
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        sourceComponent: AppTooltip {
            parent: control
            text: control.text
            below: control.tooltipBelow
            visible: true
        }
        // qmllint enable unqualified
    }
}
