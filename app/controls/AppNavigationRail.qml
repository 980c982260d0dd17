import QtQuick
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The side navigation of wide windows: a header (whatever is placed inside the rail, such as the
// brand mark) over the destinations. Compact, it shows icons over short labels in a narrow
// column; `extended`, each destination is one wide pill with its icon and label side by side.
// `destinations` is a list of { label (English), iconName, selectedIconName (optional) };
// `activated(index)` reports a choice, `currentIndex` marks the selected destination.
Rectangle {
    id: rail

    property var destinations: []
    property int currentIndex: 0
    property bool extended: false
    // Where the destinations sit in the height left under the header: 0 top, 0.5 centre.
    property real destinationsAlignment: 0.14
    property int indicatorDuration: Theme.animationsOff ? 0 : 320
    default property alias header: headerColumn.data
    signal activated(int index)

    implicitWidth: extended ? Math.max(212, list.implicitWidth + 24) : Math.max(72, list.implicitWidth + 16)
    implicitHeight: headerColumn.height + list.implicitHeight + 48
    color: Theme.colors.surfaceContainerLow
    Accessible.role: Accessible.PageTabList

    Column {
        id: headerColumn
        x: rail.extended ? 20 : (rail.width - width) / 2
        y: 12
        spacing: 12
    }

    Column {
        id: list

        readonly property real firstY: headerColumn.y + headerColumn.height + 24
        x: rail.extended ? 12 : (rail.width - width) / 2
        width: rail.extended ? rail.width - 24 : implicitWidth
        y: firstY + Math.max(0, rail.height - firstY - height - 12) * rail.destinationsAlignment
        spacing: rail.extended ? 4 : 12

        Repeater {
            model: rail.destinations
            delegate: AppNavigationItem {
                required property int index
                required property var modelData

                width: rail.extended ? list.width : implicitWidth
                horizontal: rail.extended
                text: modelData.label
                iconName: modelData.iconName
                selectedIconName: modelData.selectedIconName || modelData.iconName
                selected: index === rail.currentIndex
                indicatorDuration: rail.indicatorDuration
                onClicked: rail.activated(index)
            }
        }
    }
}
