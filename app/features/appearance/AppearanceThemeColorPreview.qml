import QtQuick
import Tavrane.App

// A round swatch of a theme colour: a gradient through its preview colours (one colour makes it
// plain), with a thin outline.
Rectangle {
    id: swatch

    property int themeColor: 0
    property real size: 24
    readonly property var _colors: Theme.previewColors(themeColor)

    width: size
    height: size
    radius: size / 2
    border.width: 1
    border.color: Qt.rgba(Theme.colors.outline.r, Theme.colors.outline.g, Theme.colors.outline.b, 0.7)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: swatch._colors.length > 0 ? swatch._colors[0] : "transparent" }
        GradientStop { position: 0.5; color: swatch._colors.length > 1 ? swatch._colors[1] : (swatch._colors[0] || "transparent") }
        GradientStop { position: 1; color: swatch._colors.length > 0 ? swatch._colors[swatch._colors.length - 1] : "transparent" }
    }
    Accessible.ignored: true
}
