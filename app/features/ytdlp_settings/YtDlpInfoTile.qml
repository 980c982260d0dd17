import QtQuick
import Tavrane.App

// A row that only informs: an icon, a title and a description, no action.
Row {
    id: tile

    property string iconName: ""
    property string title: ""
    property string description: ""
    property color iconColor: Theme.colors.primary

    width: parent ? parent.width : implicitWidth
    spacing: 16
    topPadding: 8
    bottomPadding: 8
    leftPadding: 8
    rightPadding: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr(title)
    Accessible.description: qsTr(description)

    AppIcon {
        name: tile.iconName
        color: tile.iconColor
    }
    Column {
        width: tile.width - 24 - tile.spacing - tile.leftPadding - tile.rightPadding
        spacing: 2
        AppText {
            width: parent.width
            english: tile.title
            textRole: "bodyLarge"
            baseWeight: Font.Medium
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
        AppText {
            width: parent.width
            english: tile.description
            textRole: "bodyMedium"
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
    }
}
