import QtQuick
import Tavrane.App

// The navigation bar of the narrow layouts: the four destinations side by side on a transparent
// ground, their labels always shown or always hidden.
Item {
    id: bar

    property int currentIndex: 0
    property bool labelsShown: true
    signal chosen(int index)

    implicitHeight: 80

    // The destinations are made when the bar first shows: a wide window, which shows the rail
    // instead, never waits for them.
    property bool _made: false
    onVisibleChanged: if (visible) _made = true
    Component.onCompleted: if (visible) _made = true

    ScaffoldDestinations { id: destinationList }

    Row {
        id: destinations
        anchors.fill: parent

        Repeater {
            model: bar._made ? destinationList : null
            // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
            // reads of this document's ids are meant.
            // qmllint disable unqualified
            delegate: ScaffoldDestination {
                objectName: "barDestination" + model.index
                width: destinations.width / 4
                height: destinations.height
                indicatorWidth: Math.min(64, destinations.width / 4 - 8)
                text: model.label
                iconName: model.iconName
                labelPlacement: bar.labelsShown ? "below" : "none"
                selected: model.index === bar.currentIndex
                onClicked: bar.chosen(model.index)
            }
            // qmllint enable unqualified
        }
    }
}
