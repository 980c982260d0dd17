import QtQuick
import Tavrane.App

// The application's logo tile: a square of `size` on the primary container colour, corner
// radius 0.32 x size, the mark inside a margin of 0.1 x size drawn in the tile's content colour,
// so that it reads in light and dark themes.
Rectangle {
    id: root

    property real size: 48

    width: size
    height: size
    radius: 0.32 * size
    color: Theme.colors.primaryContainer
    Accessible.ignored: true

    ShapedSvgImage {
        anchors.fill: parent
        anchors.margins: 0.1 * root.size
        source: Assets.brandMark
        tint: Theme.colors.onPrimaryContainer
    }
}
