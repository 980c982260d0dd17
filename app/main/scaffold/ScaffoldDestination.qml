import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// One destination of the scaffold's navigation: its icon in a pill that fills with the
// secondary container when selected, and its label (English, shown translated) under the pill,
// beside it, or not at all. Tab reaches it; Enter or Space chooses it.
T.AbstractButton {
    id: control

    property string iconName: ""
    property bool selected: false
    // "below", "beside" or "none".
    property string labelPlacement: "below"
    property real indicatorWidth: 56

    readonly property bool _beside: labelPlacement === "beside"
    readonly property bool _labelShown: labelPlacement !== "none"
    readonly property int _indicatorDuration: Theme.animationsOff ? 0 : 320

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitWidth: _beside ? 8 + indicatorWidth + 12 + label.implicitWidth + 16 : Math.max(64, indicatorWidth + 16)
    implicitHeight: labelPlacement === "below" ? 64 : 56
    Accessible.name: qsTr(text)
    Accessible.role: Accessible.PageTab
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        Item {
            id: indicator
            objectName: "destinationIndicator"
            width: control.indicatorWidth
            height: 32
            x: !control._beside ? (parent.width - width) / 2 : control.mirrored ? parent.width - 8 - width : 8
            y: control.labelPlacement === "below" ? (parent.height - height - 4 - label.height) / 2 : (parent.height - height) / 2

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.colors.secondaryContainer
                opacity: control.selected ? 1 : 0
                scale: control.selected ? 1 : 0.5
                Behavior on opacity { NumberAnimation { duration: control._indicatorDuration; easing.type: Easing.OutCubic } }
                Behavior on scale { NumberAnimation { duration: control._indicatorDuration; easing.type: Easing.OutCubic } }
            }
            StateLayer {
                radius: height / 2
                hovered: control.hovered
                pressed: control.pressed
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: height / 2
                color: "transparent"
                border.width: 2
                border.color: Theme.colors.secondary
                visible: control.visualFocus
            }
            AppIcon {
                anchors.centerIn: parent
                name: control.iconName
                color: control.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
            }
        }
        AppText {
            id: label
            objectName: "destinationLabel"
            visible: control._labelShown
            english: control.text
            textRole: "labelMedium"
            baseWeight: control.selected ? Font.Bold : Font.Medium
            color: control.selected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
            // Under the pill the label keeps within its destination, a little smaller where it
            // must be, so that neighbouring labels never run together.
            width: control._beside ? implicitWidth : Math.min(implicitWidth, parent.width - 4)
            fontSizeMode: control._beside ? Text.FixedSize : Text.HorizontalFit
            minimumPixelSize: 9
            x: !control._beside ? (parent.width - width) / 2
               : control.mirrored ? indicator.x - 12 - width : indicator.x + indicator.width + 12
            y: control._beside ? (parent.height - height) / 2 : indicator.y + indicator.height + 4
        }
    }
    background: Item {}
}
