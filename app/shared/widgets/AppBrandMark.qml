import QtQuick
import Tavrane.App
import Qt5Compat.GraphicalEffects

// The application's logo tile: a square of `size` on the primary container colour.
Rectangle {
    id: root

    property real size: 48

    width: size
    height: size
    radius: 0.32 * size
    color: Theme.colors.primaryContainer
    Accessible.ignored: true

    Image {
        id: mark
        visible: false
        anchors.fill: parent
        anchors.margins: 0.1 * root.size
        source: Assets.brandMark
        sourceSize: Qt.size(0.78 * root.size, 0.78 * root.size)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    // The mark is drawn in the tile's content colour, so it reads in light and dark themes.
    ColorOverlay {
        anchors.fill: mark
        source: mark
        color: Theme.colors.onPrimaryContainer
    }
}
