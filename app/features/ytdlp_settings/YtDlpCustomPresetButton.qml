import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// One of the user's presets on the "Presets" tab: its name, a star, and a check mark when it
// is the active preset.
T.Button {
    id: control

    property bool selected: false
    readonly property int _duration: Theme.animationsOff ? 0 : 200

    implicitWidth: 340
    implicitHeight: Math.max(72, contentRow.implicitHeight + topPadding + bottomPadding) + (Theme.largerTouchTargets ? 4 : 0)
    padding: 14
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: selected
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Row { // qmllint disable deferred-property-id
        id: contentRow
        spacing: 14
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "star"
            filled: control.selected
            color: control.selected ? Theme.colors.onPrimaryContainer : Theme.colors.primary
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: control.availableWidth - 24 * 2 - contentRow.spacing * 2
            spacing: 2
            AppText {
                width: parent.width
                // The user's own name, shown as typed.
                text: control.text
                textRole: "titleSmall"
                baseWeight: Font.Bold
                horizontalAlignment: Text.AlignLeft
                color: control.selected ? Theme.colors.onPrimaryContainer : Theme.colors.onSurface
            }
            AppText {
                width: parent.width
                english: "Your saved transport configuration"
                textRole: "bodySmall"
                horizontalAlignment: Text.AlignLeft
                color: control.selected ? Theme.colors.onPrimaryContainer : Theme.colors.onSurfaceVariant
            }
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.selected
            name: "check_circle"
            filled: true
            color: Theme.colors.primary
        }
    }
    background: Rectangle {
        radius: 18
        color: control.selected ? Theme.colors.primaryContainer : Theme.colors.surfaceContainerHigh
        border.width: control.selected ? 2 : 1
        border.color: control.selected ? Theme.colors.primary : Theme.colors.outlineVariant
        Behavior on color { ColorAnimation { duration: control._duration } }
        Behavior on border.color { ColorAnimation { duration: control._duration } }
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
        }
        FocusRing {
            shown: control.visualFocus
        }
    }
}
