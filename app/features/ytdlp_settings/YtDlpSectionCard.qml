import QtQuick
import Tavrane.App

// One titled card of the yt-dlp settings: the title in bold, a divider, then its rows.
AppCard {
    id: card

    property string title: ""
    default property alias tiles: tileColumn.data

    Column {
        width: card.availableWidth
        spacing: 8

        AppText {
            width: parent.width
            english: card.title
            textRole: "titleMedium"
            baseWeight: Font.Bold
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AppDivider { width: parent.width }
        Column {
            id: tileColumn
            width: parent.width
            spacing: 8
        }
    }
}
