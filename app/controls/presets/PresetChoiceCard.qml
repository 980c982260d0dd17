import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// One preset of the YouTube preset prompt: icon, label (with a "Recommended" pill), summary and
// a check mark when chosen. The whole card is one button for assistive technology.
T.AbstractButton {
    id: control

    property var option: ({})
    property bool selected: false
    property bool recommended: false

    hoverEnabled: true
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 28
    Accessible.role: Accessible.Button
    Accessible.name: qsTr(option.label || "") + (recommended ? ", " + qsTr("recommended") : "")
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)

    background: Rectangle {
        radius: 20
        color: control.selected ? Theme.colors.secondaryContainer : Theme.colors.surface
        border.width: control.selected ? 2 : 1
        border.color: control.selected ? Theme.colors.primary : Theme.colors.outlineVariant
        Behavior on color { enabled: !Theme.animationsOff; ColorAnimation { duration: 200 } }
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
        }
        FocusRing {
            shown: control.visualFocus
        }
    }

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 14
            AppIcon {
                name: control.option.iconName || ""
                size: 24
                color: control.selected ? Theme.colors.primary : Theme.colors.onSurfaceVariant
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 8
                    AppText {
                        english: control.option.label || ""
                        textRole: "titleSmall"
                        baseWeight: Font.Bold
                    }
                    Rectangle {
                        visible: control.recommended
                        implicitWidth: pill.implicitWidth + 16
                        implicitHeight: pill.implicitHeight + 6
                        radius: height / 2
                        color: Theme.colors.primary
                        AppText {
                            id: pill
                            anchors.centerIn: parent
                            english: "Recommended"
                            textRole: "labelSmall"
                            color: Theme.colors.onPrimary
                        }
                    }
                }
                AppText {
                    english: control.option.summary || ""
                    textRole: "bodySmall"
                    color: Theme.colors.onSurfaceVariant
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            AppIcon {
                name: control.selected ? "check_circle" : "radio_button_unchecked"
                filled: control.selected
                size: 22
                color: control.selected ? Theme.colors.primary : Theme.colors.outline
            }
        }
    }
}
