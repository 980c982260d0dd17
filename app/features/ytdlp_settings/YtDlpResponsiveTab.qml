import QtQuick
import Tavrane.App

// The cards of one tab, flowing in a scrolling list with 16 of margin: one column, or two side
// by side from 920 of width on.
Flickable {
    id: tab

    default property alias cards: flow.data
    readonly property real cardWidth: width >= 920 ? (width - 32 - 16) / 2 : width - 32

    contentWidth: width
    contentHeight: flow.implicitHeight + 32 + FloatingNavigation.scrollClearance
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollFollowsFocus.enabled: true

    Flow {
        id: flow
        x: 16
        y: 16
        width: tab.width - 32
        spacing: 16
    }
}
