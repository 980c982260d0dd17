import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// One bucket of formats (a resolution or a bit rate): its badge, title and counts, opening to
// show one row per codec variant. Tinted while one of its formats is chosen.
Rectangle {
    id: card

    property string bucketId: ""
    property string label: ""
    property string description: ""
    property int formatCount: 0
    property int selectedCount: 0
    property bool expanded: false
    property var rows: null
    signal expandRequested(bool expanded)
    signal toggleRequested(string formatId, bool wanted)

    implicitHeight: column.implicitHeight
    radius: 20
    color: selectedCount > 0
        ? Qt.rgba(Theme.colors.secondaryContainer.r, Theme.colors.secondaryContainer.g, Theme.colors.secondaryContainer.b, 0.46)
        : Theme.colors.surfaceContainerLow
    clip: true

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        T.AbstractButton {
            id: header
            objectName: "bucket_" + card.bucketId
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 24
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr(card.description)
            Accessible.onPressAction: AccessibleActions.click(header)
            Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(header, event)
            Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(header, event)
            onClicked: card.expandRequested(!card.expanded)
            background: Rectangle {
                radius: card.radius
                color: "transparent"
                StateLayer {
                    hovered: header.hovered
                    pressed: header.pressed
                }
                FocusRing {
                    shown: header.visualFocus
                }
            }
            // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
            contentItem: Item { // qmllint disable deferred-property-id
                RowLayout {
                    id: headerRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 16
                    anchors.rightMargin: 12
                    spacing: 14
                    Rectangle {
                        implicitWidth: Math.max(64, badgeText.implicitWidth + 20)
                        implicitHeight: 36
                        radius: 12
                        color: card.selectedCount > 0 ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
                        AppText {
                            id: badgeText
                            anchors.centerIn: parent
                            text: qsTr(card.label)
                            textRole: "labelLarge"
                            baseWeight: Font.Bold
                            color: card.selectedCount > 0 ? Theme.colors.onPrimary : Theme.colors.onSurface
                        }
                    }
                    // Both lines wrap between their words where the card is narrow.
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText {
                            text: qsTr(card.description)
                            textRole: "titleSmall"
                            baseWeight: Font.Bold
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        AppText {
                            objectName: "bucketCounts_" + card.bucketId
                            text: card.formatCount + " " + qsTr(card.formatCount === 1 ? "codec option" : "codec options")
                                + (card.selectedCount > 0 ? " • " + qsTr(card.selectedCount + " selected") : "")
                            textRole: "bodySmall"
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                    AppIcon {
                        name: card.expanded ? "expand_less" : "expand_more"
                        size: 24
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }
        }

        ColumnLayout {
            visible: card.expanded
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            spacing: 8
            Repeater {
                model: card.expanded ? card.rows : null
                FormatTile {
                    required property var model
                    formatId: model.formatId
                    title: model.title
                    details: model.details
                    chips: model.chips
                    languageBadge: model.languageBadge
                    selected: model.selected
                    usedBefore: model.usedBefore
                    objectName: "formatTile_" + formatId
                    Layout.fillWidth: true
                    onToggleRequested: (wanted) => card.toggleRequested(formatId, wanted)
                }
            }
        }
    }
}
