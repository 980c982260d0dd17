import QtQuick
import Tavrane.App

// A switch row of the yt-dlp settings: a title, a small description and the switch of `field`.
AppListTile {
    id: tile

    property var viewModel
    property string field: ""
    readonly property bool value: viewModel ? viewModel.settings[field] === true : false

    width: parent ? parent.width : implicitWidth
    leftPadding: 8
    rightPadding: 8
    // The switch takes the keyboard.
    focusPolicy: Qt.NoFocus
    onClicked: viewModel.setSwitch(field, !value)

    AppSwitch {
        objectName: tile.field + "Switch"
        text: tile.text
        checked: tile.value
        onToggled: {
            tile.viewModel.setSwitch(tile.field, checked)
            checked = Qt.binding(() => tile.value)
        }
    }
}
