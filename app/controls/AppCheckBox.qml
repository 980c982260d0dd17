import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material check box: an 18 px box that fills with the primary colour and shows a check mark
// when ticked, inside a 40 px round touch area. With a `text` (English) it draws that title after
// the box, with an optional supporting line (`subtitle`, English), and the whole row toggles it.
// A box whose label the surrounding row draws leaves `text` empty and sets its accessible name.
T.CheckBox {
    id: control

    property string subtitle: ""

    readonly property color _disabled: Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)

    padding: 0
    spacing: 12
    hoverEnabled: true
    implicitWidth: implicitIndicatorWidth + (text !== "" ? spacing + implicitContentWidth : 0)
    implicitHeight: Math.max(implicitIndicatorHeight, text !== "" ? implicitContentHeight : 0) + (Theme.largerTouchTargets ? 4 : 0)
    Accessible.name: qsTr(text)
    Accessible.description: qsTr(subtitle)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)
    Accessible.onToggleAction: AccessibleActions.click(control)

    indicator: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        x: control.mirrored ? control.width - width : 0
        y: control.text !== "" ? 0 : (control.height - height) / 2
        radius: 20
        color: "transparent"

        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
            tint: control.checked ? Theme.colors.primary : Theme.colors.onSurface
        }
        FocusRing {
            shown: control.visualFocus
        }
        Rectangle {
            anchors.centerIn: parent
            width: 18
            height: 18
            radius: 2
            color: control.checked ? (control.enabled ? Theme.colors.primary : control._disabled) : "transparent"
            border.width: control.checked ? 0 : 2
            border.color: control.enabled ? Theme.colors.onSurfaceVariant : control._disabled

            AppIcon {
                anchors.centerIn: parent
                visible: control.checked
                name: "check"
                size: 16
                color: Theme.colors.onPrimary
            }
        }
    }

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Column { // qmllint disable deferred-property-id
        visible: control.text !== ""
        leftPadding: control.mirrored ? 0 : control.indicator.width + control.spacing
        rightPadding: control.mirrored ? control.indicator.width + control.spacing : 0
        topPadding: Math.max(0, (control.indicator.height - titleText.implicitHeight) / 2)
        spacing: 2

        AppText {
            id: titleText
            width: parent.width - parent.leftPadding - parent.rightPadding
            english: control.text
            textRole: "bodyLarge"
            color: control.enabled ? Theme.colors.onSurface : control._disabled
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
