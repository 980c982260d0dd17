import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A compact row of the settings screens: a leading icon (or the item given as `leading`), the
// title and a supporting line (English, shown translated), and at the end a chevron when the row
// opens something, an external-link mark when it leaves the application, or the items placed
// inside it. The whole row reacts to a click.
T.ItemDelegate {
    id: control

    property string iconName: ""
    property string subtitle: ""
    // The supporting line is a file's path: shown as it is, never translated, and broken after
    // its separators rather than inside a name.
    property bool subtitleIsPath: false
    // Room for German supporting lines with large text on a narrow window.
    property int subtitleLines: 4
    property int subtitleWrap: Text.Wrap
    // "chevron", "external" or "none"; the row's own children replace the mark.
    property string trailingMark: "chevron"
    property color titleColor: Theme.colors.onSurface
    property color markColor: Theme.colors.onSurfaceVariant
    property Component leading: null
    default property alias trailing: trailingSlot.data
    readonly property bool _external: trailingMark === "external"

    hoverEnabled: true
    // A row is a control like a button: Tab reaches it (an item delegate of Qt's takes none). A
    // row whose trailing control takes the keyboard itself (a switch) leaves it to that control.
    focusPolicy: Qt.StrongFocus
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    spacing: 14
    width: parent ? parent.width : implicitWidth
    implicitWidth: 320
    implicitHeight: Math.max(subtitle !== "" ? 64 : 52, implicitContentHeight + topPadding + bottomPadding) + (Theme.largerTouchTargets ? 4 : 0)
    Accessible.name: qsTr(text)
    Accessible.description: subtitleIsPath ? subtitle : qsTr(subtitle)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitHeight: Math.max(texts.implicitHeight, trailingSlot.implicitHeight, lead.implicitHeight, 24)

        Loader {
            id: lead
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: control.leading !== null ? control.leading : control.iconName !== "" ? iconLead : null
        }
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        Component {
            id: iconLead
            AppIcon {
                name: control.iconName
                color: control.titleColor === Theme.colors.onSurface ? Theme.colors.onSurfaceVariant : control.titleColor
            }
        }
        // qmllint enable unqualified
        Column {
            id: texts
            anchors.left: lead.item ? lead.right : parent.left
            anchors.leftMargin: lead.item ? control.spacing : 0
            anchors.right: trailingSlot.left
            anchors.rightMargin: trailingSlot.implicitWidth > 0 ? control.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            AppText {
                width: parent.width
                english: control.text
                textRole: "bodyLarge"
                baseWeight: Font.Medium
                color: control.enabled ? control.titleColor : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)
                horizontalAlignment: Text.AlignLeft
                // Long titles with large text take a second line rather than lose their end.
                wrapMode: Text.Wrap
            }
            AppText {
                visible: control.subtitle !== ""
                width: parent.width
                // A zero-width space after each separator is where a line may break.
                text: control.subtitleIsPath ? control.subtitle.replace(/[\/\\]/g, "$&\u200B") : qsTr(control.subtitle)
                textRole: "bodyMedium"
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
                wrapMode: control.subtitleWrap
                maximumLineCount: control.subtitleLines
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

            AppIcon {
                visible: trailingSlot.children.length === 1 && control.trailingMark !== "none"
                // The chevron points onward, which is to the left in right-to-left languages.
                name: control._external ? "open_in_new" : Localization.isRtl ? "chevron_left" : "chevron_right"
                size: control._external ? 20 : 24
                width: visible ? size : 0
                height: visible ? size : 0
                color: control.markColor
            }
        }
    }
    background: Rectangle {
        radius: 16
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
