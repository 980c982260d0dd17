import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// One format of a bucket: a checkbox, the codec title (with "Downloaded" and the language
// badge), the details line and the metadata chips. A tap asks for the opposite state.
T.AbstractButton {
    id: tile

    property string formatId: ""
    property string title: ""
    property string details: ""
    property var chips: []
    property string languageBadge: ""
    property bool selected: false
    property bool usedBefore: false
    signal toggleRequested(bool wanted)

    hoverEnabled: true
    implicitHeight: row.implicitHeight + 20
    Accessible.role: Accessible.CheckBox
    Accessible.name: qsTr(title)
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: AccessibleActions.click(tile)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(tile, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(tile, event)
    Accessible.onToggleAction: AccessibleActions.click(tile)
    onClicked: toggleRequested(!selected)

    background: Rectangle {
        radius: 16
        color: tile.usedBefore ? Theme.colors.tertiaryContainer
            : tile.selected ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainer
        StateLayer {
            hovered: tile.hovered
            pressed: tile.pressed
        }
        FocusRing {
            shown: tile.visualFocus
        }
    }

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 4
            anchors.rightMargin: 14
            spacing: 6
            AppCheckBox {
                objectName: "formatCheck_" + tile.formatId
                Layout.alignment: Qt.AlignTop
                Accessible.name: qsTr(tile.title)
                checked: tile.selected
                onClicked: {
                    const wanted = checked
                    checked = Qt.binding(() => tile.selected)
                    tile.toggleRequested(wanted)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    AppText {
                        objectName: "formatTitle_" + tile.formatId
                        // Assistive technology reads the title as the row shows it.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        english: tile.title
                        textRole: "titleSmall"
                        baseWeight: Font.Bold
                        horizontalAlignment: Text.AlignLeft
                        // A title longer than half the row takes the rest of it and wraps there.
                        wrapMode: Text.Wrap
                        Layout.fillWidth: implicitWidth > parent.width / 2
                    }
                    FormatMetadataChip {
                        visible: tile.usedBefore
                        label: qsTr("Downloaded")
                    }
                    FormatMetadataChip {
                        visible: tile.languageBadge !== ""
                        label: tile.languageBadge
                        emphasised: true
                    }
                    Item { Layout.fillWidth: true }
                }
                AppText {
                    // The id is the site's own; only its label is the interface's. Shown as
                    // one line that starts with the measures, so it reads left to right in
                    // every language, as resolutions and bit rates do.
                    // Qt 6.4's qmllint does not know JavaScript's array methods on a list.
                    text: [tile.details, qsTr("ID %1").arg(tile.formatId)].filter(part => part !== "").join("  •  ") // qmllint disable type
                    textRole: "bodySmall"
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                Flow {
                    visible: tile.chips.length > 0
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: tile.chips
                        FormatMetadataChip {
                            required property string modelData
                            label: modelData
                        }
                    }
                }
            }
        }
    }
}
