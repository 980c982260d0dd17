import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// One row of a list: an optional leading icon, a title and an optional supporting line (both
// English), and an optional trailing item (placed inside the tile: a switch, an icon, a value).
// Corner radius 18, content 20 from the sides; the whole tile reacts to a click.
T.ItemDelegate {
    id: control

    property string iconName: ""
    property string subtitle: ""
    // False when the supporting line is data (a path, a name): it is shown as it is.
    property bool translateSubtitle: true
    default property alias trailing: trailingSlot.data

    readonly property real _extra: Theme.largerTouchTargets ? 4 : 0

    hoverEnabled: true
    // A row is a control like a button: Tab reaches it (an item delegate of Qt's takes none). A
    // row whose trailing control takes the keyboard itself (a switch) leaves it to that control.
    focusPolicy: Qt.StrongFocus
    leftPadding: 20
    rightPadding: 20
    topPadding: 4
    bottomPadding: 4
    spacing: 16
    implicitWidth: 360
    implicitHeight: Math.max(subtitle !== "" ? 72 : 56, implicitContentHeight + topPadding + bottomPadding) + _extra
    Accessible.name: qsTr(text)
    Accessible.description: translateSubtitle ? qsTr(subtitle) : subtitle
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitHeight: Math.max(texts.implicitHeight, trailingSlot.implicitHeight, 24)

        AppIcon {
            id: leading
            visible: control.iconName !== ""
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            color: Theme.colors.onSurfaceVariant
        }
        Column {
            id: texts
            anchors.left: leading.visible ? leading.right : parent.left
            anchors.leftMargin: leading.visible ? control.spacing : 0
            anchors.right: trailingSlot.left
            anchors.rightMargin: trailingSlot.implicitWidth > 0 ? control.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            AppText {
                width: parent.width
                english: control.text
                textRole: "bodyLarge"
                // Large text sizes wrap rather than cut the title off.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                color: control.enabled ? Theme.colors.onSurface : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)
                horizontalAlignment: Text.AlignLeft
            }
            AppText {
                visible: control.subtitle !== ""
                width: parent.width
                text: control.translateSubtitle ? qsTr(control.subtitle) : control.subtitle
                textRole: "bodyMedium"
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                // The interface's own words show whole; data (a long path) stops at three lines.
                maximumLineCount: control.translateSubtitle ? undefined : 3
            }
        }
        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            width: implicitWidth
            height: implicitHeight
        }
    }
    background: Rectangle {
        radius: 18
        color: "transparent"
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
        }
        FocusRing {
            shown: control.visualFocus
        }
    }
}
