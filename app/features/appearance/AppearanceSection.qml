import QtQuick
import Tavrane.App

// A titled group of rows on the appearance screen: an icon and the title above a card.
Column {
    id: section

    property string title: ""
    property string iconName: ""
    default property alias rows: rowColumn.data

    spacing: 8

    Row {
        spacing: 10
        leftPadding: 8
        AppIcon {
            name: section.iconName
            size: 20
            color: Theme.colors.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            english: section.title
            textRole: "titleSmall"
            baseWeight: Font.Bold
            color: Theme.colors.primary
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
    AppCard {
        width: section.width
        padding: 8
        Column {
            id: rowColumn
            width: parent.width
            spacing: 2
        }
    }
}
