import QtQuick
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The side rail of the wide layout: the brand mark on top (with the product name beside it when
// extended), then the destinations, grouped towards the top, with their labels beside the icons
// when extended and icons only otherwise. A rounded surface in the low surface container colour.
Rectangle {
    id: rail

    property bool extended: false
    property int currentIndex: 0
    signal chosen(int index)

    // The destinations sit 14 % of the way down the room below the header (alignment -0.72).
    readonly property real _groupAlignment: -0.72
    readonly property real _headerBottom: header.y + header.height + 24

    implicitWidth: extended ? Math.max(212, header.implicitWidth + 24) : 72
    radius: 30
    color: Theme.colors.surfaceContainerLow
    clip: true

    Row {
        id: header
        y: 12
        anchors.left: parent.left
        anchors.leftMargin: 12
        spacing: 12

        AppBrandMark {
            size: 48
        }
        AppText {
            visible: rail.extended
            anchors.verticalCenter: parent.verticalCenter
            english: "Tavrane"
            textRole: "titleMedium"
            baseWeight: Font.ExtraBold
        }
    }

    Column {
        id: destinations
        width: parent.width
        y: rail._headerBottom + Math.max(0, rail.height - rail._headerBottom - height) * (1 + rail._groupAlignment) / 2

        Repeater {
            model: ScaffoldDestinations {}
            delegate: ScaffoldDestination {
                required property var model
                objectName: "railDestination" + model.index
                width: destinations.width
                text: model.label
                iconName: model.iconName
                labelPlacement: rail.extended ? "beside" : "none"
                selected: model.index === rail.currentIndex
                onClicked: rail.chosen(model.index)
            }
        }
    }
}
