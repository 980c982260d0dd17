import QtQuick
import Tavrane.App

// A 1 px line between groups: the outline-variant colour at opacity 0.55 (with high contrast,
// the on-surface colour the theme puts in its place). Horizontal unless `vertical`.
Rectangle {
    property bool vertical: false

    implicitWidth: vertical ? 1 : 100
    implicitHeight: vertical ? 100 : 1
    color: Qt.rgba(Theme.colors.outlineVariant.r, Theme.colors.outlineVariant.g, Theme.colors.outlineVariant.b, 0.55)
    Accessible.ignored: true
}
