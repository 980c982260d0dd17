import QtQuick
import Tavrane.App

// A slider row of the yt-dlp settings: the title, the stored value as a whole number, and a
// slider over whole steps from `from` to `to` that stores every step while it is dragged. A
// stored value outside the range (possible after an import) is shown as it is; the slider
// stands at the nearer end.
Column {
    id: tile

    property var viewModel
    property string field: ""
    property string title: ""
    property int from: 0
    property int to: 1
    readonly property var value: viewModel ? viewModel.settings[field] : 0

    width: parent ? parent.width : implicitWidth
    spacing: 0
    leftPadding: 8
    rightPadding: 8

    Item {
        width: tile.width - tile.leftPadding - tile.rightPadding
        height: Math.max(titleText.implicitHeight, valueText.implicitHeight)
        AppText {
            id: titleText
            anchors.left: parent.left
            anchors.right: valueText.left
            anchors.rightMargin: 12
            english: tile.title
            textRole: "bodyLarge"
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
        AppText {
            id: valueText
            objectName: tile.field + "Value"
            anchors.right: parent.right
            english: String(Math.trunc(Number(tile.value)))
            textRole: "titleMedium"
            baseWeight: Font.Bold
            color: Theme.colors.primary
        }
    }
    AppSlider {
        objectName: tile.field + "Slider"
        width: tile.width - tile.leftPadding - tile.rightPadding
        from: tile.from
        to: tile.to
        stepSize: 1
        snapMode: AppSlider.SnapAlways
        value: Math.max(tile.from, Math.min(tile.to, Number(tile.value)))
        Accessible.name: qsTr(tile.title)
        onMoved: tile.viewModel.setNumber(tile.field, value)
    }
}
