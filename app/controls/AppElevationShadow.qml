import QtQuick
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// A soft shadow around a rounded surface, drawn as a few widening rounded rectangles of falling
// density. It needs no shader effect, so it costs nothing to set up and draws the same on every
// Qt Quick backend. Fill it over the surface (with the offset the elevation asks for) and put it
// below the surface.
Item {
    id: shadow

    // The corner radius of the surface.
    property real radius: 0
    // How far the shadow reaches beyond the surface.
    property real spread: 6
    // The shadow's colour where it is densest, next to the surface.
    property color color: "black"

    readonly property int _rings: 6

    Repeater {
        model: shadow._rings
        Rectangle {
            required property int index
            readonly property real _grow: shadow.spread * (index + 1) / shadow._rings

            x: -_grow
            y: -_grow
            width: shadow.width + 2 * _grow
            height: shadow.height + 2 * _grow
            radius: shadow.radius + _grow
            antialiasing: true
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a / shadow._rings)
        }
    }
}
