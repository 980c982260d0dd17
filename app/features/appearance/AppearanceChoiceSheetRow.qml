import QtQuick
import Tavrane.App

// One row of a choice sheet: an icon, the label, and for the current choice a check mark and
// the selected look.
AppListTile {
    id: row

    property bool current: false

    width: parent ? parent.width : implicitWidth
    highlighted: current
    Accessible.checked: current

    background: Rectangle {
        radius: 18
        color: row.current ? Theme.colors.secondaryContainer : "transparent"
        StateLayer {
            hovered: row.hovered
            pressed: row.pressed
        }
        FocusRing {
            shown: row.visualFocus
        }
    }

    AppIcon {
        visible: row.current
        name: "check_circle"
        filled: true
        color: Theme.colors.primary
    }
}
