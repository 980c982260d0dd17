import QtQuick
import Tavrane.App

// The translucent hover and press tint laid over a control, in the control's content colour.
Rectangle {
    property bool hovered: false
    property bool pressed: false
    property color tint: Theme.colors.onSurface

    anchors.fill: parent
    // The parent may be any item: its radius is read where it has one.
    radius: parent && parent.radius !== undefined ? parent.radius : 0 // qmllint disable type
    color: tint
    opacity: pressed ? 0.12 : hovered ? 0.08 : 0
}
