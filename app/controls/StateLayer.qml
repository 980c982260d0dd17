import QtQuick
import Tavrane.App

// The translucent hover and press tint laid over a control, in the control's content colour.
Rectangle {
    property bool hovered: false
    property bool pressed: false
    property color tint: Theme.colors.onSurface

    anchors.fill: parent
    radius: parent && parent.radius !== undefined ? parent.radius : 0
    color: tint
    opacity: pressed ? 0.12 : hovered ? 0.08 : 0
}
