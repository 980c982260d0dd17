import QtQuick
import Tavrane.App

// A titled card of the settings screens: a small badge with the section's icon, the title in a
// bold medium title style, a thin divider, then the section's rows (its children, stacked).
AppCard {
    id: section

    property string title: ""
    property string iconName: ""
    default property alias rows: content.data

    padding: 0
    topPadding: 16
    bottomPadding: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr(title)
    // The frame template leaves its size to a style; the card takes its column's height.
    contentHeight: column.implicitHeight
    implicitWidth: 320
    implicitHeight: contentHeight + topPadding + bottomPadding

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Column { // qmllint disable deferred-property-id
        id: column
        spacing: 0

        Row {
            x: 16
            width: parent.width - 32
            spacing: 12
            Rectangle {
                width: 36
                height: 36
                radius: 12
                color: Theme.colors.secondaryContainer
                AppIcon {
                    anchors.centerIn: parent
                    name: section.iconName
                    size: 20
                    color: Theme.colors.onSecondaryContainer
                }
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 48
                english: section.title
                textRole: "titleMedium"
                baseWeight: Font.Bold
                horizontalAlignment: Text.AlignLeft
            }
        }
        Item { width: 1; height: 12 }
        AppDivider {
            width: parent.width
        }
        Item { width: 1; height: 4 }
        Column {
            id: content
            x: 4
            width: parent.width - 8
            spacing: 0
        }
    }
}
