import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material radio button: a 20 px ring that shows a primary dot when selected, inside a 40 px
// round touch area. `text` (English) is its accessible name; the label, when any, is drawn by the
// row that holds it.
T.RadioButton {
    id: control

    implicitWidth: 40
    implicitHeight: 40 + (Theme.largerTouchTargets ? 4 : 0)
    padding: 0
    hoverEnabled: true
    Accessible.name: qsTr(text)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)
    Accessible.onToggleAction: AccessibleActions.click(control)

    indicator: Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 40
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
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: control.checked ? Theme.colors.primary : Theme.colors.onSurfaceVariant

            Rectangle {
                visible: control.checked
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: Theme.colors.primary
            }
        }
    }
    contentItem: Item {}
}
