import QtQuick
import Tavrane.App

// A switch row of the appearance screen: the whole row and the switch both toggle `checked`.
AppListTile {
    id: row

    property bool checked: false
    signal toggled(bool value)

    width: parent ? parent.width : implicitWidth
    leftPadding: 16
    rightPadding: 16
    onClicked: toggled(!checked)

    AppSwitch {
        objectName: row.objectName + "Switch"
        text: row.text
        checked: row.checked
        onToggled: {
            row.toggled(checked)
            checked = Qt.binding(() => row.checked)
        }
    }
}
