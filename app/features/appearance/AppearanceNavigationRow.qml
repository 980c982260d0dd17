import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A row that opens a choice: a leading item (an icon, or the `leading` component), a title, the
// current choice as its subtitle, and a chevron.
T.ItemDelegate {
    id: row

    property string iconName: ""
    property string subtitle: ""
    property Component leading: null

    width: parent ? parent.width : implicitWidth
    implicitHeight: 72 + (Theme.largerTouchTargets ? 4 : 0)
    leftPadding: 16
    rightPadding: 16
    hoverEnabled: true
    Accessible.name: qsTr(text)
    Accessible.description: qsTr(subtitle)
    Accessible.onPressAction: AccessibleActions.click(row)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(row, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(row, event)

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        Loader {
            id: leadingItem
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            sourceComponent: row.leading !== null ? row.leading : iconComponent
        }
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        Component {
            id: iconComponent
            Item {
                AppIcon {
                    anchors.centerIn: parent
                    name: row.iconName
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }
        // qmllint enable unqualified
        Column {
            anchors.left: leadingItem.right
            anchors.leftMargin: 16
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                width: parent.width
                english: row.text
                textRole: "bodyLarge"
                horizontalAlignment: Text.AlignLeft
            }
            AppText {
                width: parent.width
                english: row.subtitle
                textRole: "bodyMedium"
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: row.mirrored ? "chevron_left" : "chevron_right"
        }
    }
    background: Rectangle {
        radius: 18
        color: "transparent"
        StateLayer {
            hovered: row.hovered
            pressed: row.pressed
        }
        FocusRing {
            shown: row.visualFocus
        }
    }
}
