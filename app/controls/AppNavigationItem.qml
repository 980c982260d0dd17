import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// One destination of the navigation bar or rail (label in English). Stacked: an icon in a pill
// over the label, the label optional (bar, compact rail). Side by side (`horizontal`): icon and
// label inside one wide pill (extended rail). The selected destination fills its pill with the
// secondary container, which grows from the middle, and shows its selected icon filled.
T.Button {
    id: control

    property string iconName: ""
    // The icon of the selected destination, drawn filled; the same icon unless given.
    property string selectedIconName: iconName
    property bool selected: false
    property bool horizontal: false
    property bool labelShown: true
    property int indicatorDuration: Theme.animationsOff ? 0 : 320

    readonly property real _extra: Theme.largerTouchTargets ? 4 : 0

    hoverEnabled: true
    implicitWidth: horizontal ? 16 + 24 + 12 + label.implicitWidth + 24 : Math.max(64, label.implicitWidth + 8)
    implicitHeight: (horizontal ? 56 : labelShown ? 64 : 48) + _extra
    Accessible.name: qsTr(text)
    Accessible.role: Accessible.PageTab
    Accessible.checked: selected
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)

    // The pill behind the icon (stacked) or behind icon and label (side by side).
    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    background: Item { // qmllint disable deferred-property-id
        Item {
            id: pill

            readonly property real fullWidth: control.horizontal ? control.width : 56
            readonly property real fullHeight: control.horizontal ? 56 : 32
            readonly property real groupHeight: control.horizontal ? 56 : 32 + (control.labelShown ? 4 + label.height : 0)

            x: (control.width - fullWidth) / 2
            y: (control.height - groupHeight) / 2
            width: fullWidth
            height: fullHeight

            Rectangle {
                objectName: "indicator"
                anchors.centerIn: parent
                width: control.selected ? parent.width : parent.width / 2
                height: parent.height
                radius: height / 2
                color: Theme.colors.secondaryContainer
                opacity: control.selected ? 1 : 0
                Behavior on width { NumberAnimation { duration: control.indicatorDuration; easing.type: Easing.OutCubic } }
                Behavior on opacity { NumberAnimation { duration: control.indicatorDuration; easing.type: Easing.OutCubic } }
            }
            StateLayer {
                radius: height / 2
                hovered: control.hovered
                pressed: control.pressed
            }
            FocusRing {
                shown: control.visualFocus
                shapeRadius: pill.height / 2
            }
        }
    }
    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        AppIcon {
            id: icon
            x: control.horizontal ? (control.mirrored ? parent.width - 16 - width : 16) + pill.x - control.leftPadding
                                  : (parent.width - width) / 2
            y: pill.y - control.topPadding + (pill.height - height) / 2
            name: control.selected ? control.selectedIconName : control.iconName
            filled: control.selected
            color: control.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
        }
        AppText {
            id: label
            visible: control.labelShown
            x: control.horizontal ? (control.mirrored ? icon.x - 12 - width : icon.x + icon.width + 12)
                                  : (parent.width - width) / 2
            y: control.horizontal ? icon.y + (icon.height - height) / 2 : pill.y - control.topPadding + pill.height + 4
            english: control.text
            textRole: control.horizontal ? "labelLarge" : "labelMedium"
            baseWeight: control.selected ? Font.Bold : Font.Medium
            color: control.selected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
        }
    }
}
