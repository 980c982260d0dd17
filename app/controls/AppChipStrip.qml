import QtQuick
import Tavrane.App

// A row of chips (its children) that scrolls sideways when wider than the strip. It rests at the
// row's start, where the first chip stands (its right end right to left), and brings a chip that
// takes the keyboard into view.
Flickable {
    id: strip

    default property alias chips: row.data

    function _showStart() {
        contentX = LayoutMirroring.enabled ? Math.max(0, contentWidth - width) : 0
    }

    implicitHeight: row.implicitHeight
    contentWidth: row.implicitWidth
    onContentWidthChanged: _showStart()
    onWidthChanged: _showStart()
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.HorizontalFlick
    clip: true
    ScrollFollowsFocus.enabled: true

    Row {
        id: row
        spacing: 8
    }
}
