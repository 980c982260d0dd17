import QtQuick
import Tavrane.App

// One row of a choice sheet: an icon, the label, and for the current choice a check mark and
// the selected look.
AppListTile {
    id: row

    property bool current: false
    // Rows of a list of options show an empty circle where the current one has its check mark.
    property bool showUnchecked: false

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
        objectName: row.current ? row.objectName + "-selected" : ""
        visible: row.current || row.showUnchecked
        name: row.current ? "check_circle" : "radio_button_unchecked"
        filled: row.current
        color: row.current ? Theme.colors.primary : Theme.colors.onSurfaceVariant
    }
}
