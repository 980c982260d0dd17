import QtQuick
import Tavrane.App

// The keyboard focus indicator: a 3 px ring in the secondary colour, 2 px outside the control's
// shape. Shown only while the control has focus from the keyboard.
Rectangle {
    property bool shown: false
    // The corner radius of the shape the ring follows: the parent's, when it has one.
    // The parent may be any item: its radius is read where it has one.
    property real shapeRadius: parent && parent.radius !== undefined ? parent.radius : 0 // qmllint disable type

    anchors.fill: parent
    anchors.margins: -5
    radius: shapeRadius > 0 ? shapeRadius + 5 : 0
    color: "transparent"
    border.width: 3
    border.color: Theme.colors.secondary
    visible: shown
}
