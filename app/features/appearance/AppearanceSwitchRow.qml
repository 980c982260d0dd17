import QtQuick
import Tavrane.App

// A switch row of the appearance screen: the whole row and the switch both ask to turn `value`
// over.
AppListTile {
    id: row

    property bool value: false
    signal changeRequested(bool value)

    width: parent ? parent.width : implicitWidth
    // The text lines up with the rows whose leading item is 34 wide.
    leftPadding: 21
    rightPadding: 16
    spacing: 21
    // The switch takes the keyboard.
    focusPolicy: Qt.NoFocus
    onClicked: changeRequested(!value)

    AppSwitch {
        objectName: row.objectName + "Switch"
        text: row.text
        checked: row.value
        onToggled: {
            row.changeRequested(checked)
            checked = Qt.binding(() => row.value)
        }
    }
}
