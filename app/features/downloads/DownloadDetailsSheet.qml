import QtQuick
import QtQuick.Layouts
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// Every stored fact about one download and its saved files. `details` comes from the view model;
// a saved file that is gone shows as "Missing · " and cannot be opened.
AppBottomSheet {
    id: sheet

    property var details: ({})

    signal openRequested(string path)

    isScrollControlled: true
    // The share of the interface's height the sheet takes: it opens at the lower one and its handle
    // drags it anywhere up to the higher one and back.
    readonly property real openExtent: 0.78
    readonly property real fullExtent: 0.96
    property real extent: openExtent
    height: belowArea + area.height * extent
    onAboutToShow: extent = openExtent

    // Between the two heights at once: from the keyboard and assistive technology.
    function toggleExtent() {
        extent = extent < fullExtent ? fullExtent : openExtent
    }

    // The strip with the drag handle, above the content. It keeps the drag to itself: moving
    // the sheet is all it does. From the keyboard, Up and Down take it to either height.
    MouseArea {
        id: handleStrip
        objectName: "sheetDragHandle"
        // The sheet's own item, whose top the content leaves free for the handle.
        parent: sheet.contentItem ? sheet.contentItem.parent : null
        width: parent ? parent.width : 0
        height: sheet.topPadding
        preventStealing: true
        cursorShape: Qt.SizeVerCursor
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Resize the sheet")
        Accessible.onPressAction: sheet.toggleExtent()
        Keys.onUpPressed: sheet.extent = sheet.fullExtent
        Keys.onDownPressed: sheet.extent = sheet.openExtent
        Keys.onSpacePressed: sheet.toggleExtent()
        Keys.onReturnPressed: sheet.toggleExtent()
        // Around the handle the sheet's background draws.
        Item {
            x: (parent.width - width) / 2
            y: 16
            width: 32
            height: 4
            FocusRing {
                shown: handleStrip.activeFocus
                shapeRadius: 2
            }
        }
        property real startY: 0
        property real startExtent: 0
        onPressed: (mouse) => {
            startY = mapToItem(null, mouse.x, mouse.y).y
            startExtent = sheet.extent
        }
        onPositionChanged: (mouse) => {
            const moved = startY - mapToItem(null, mouse.x, mouse.y).y
            const windowHeight = Math.max(1, sheet.area.height)
            sheet.extent = Math.max(sheet.openExtent, Math.min(sheet.fullExtent, startExtent + moved / windowHeight))
        }
    }

    component Section: Rectangle {
        id: section
        property string heading: ""
        property bool attention: false
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 32
        radius: 18
        color: attention ? Theme.colors.errorContainer : Theme.colors.surfaceContainer
        ColumnLayout {
            id: inner
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            AppText {
                english: section.heading
                textRole: "titleSmall"
                baseWeight: Font.Bold
                color: section.attention ? Theme.colors.onErrorContainer : Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Flickable { // qmllint disable deferred-property-id
        id: scroller
        objectName: "detailsScroller"
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollFollowsFocus.enabled: true

        // From the keyboard: Page Up and Page Down scroll by a screen.
        function scrollTo(y) {
            contentY = Math.max(0, Math.min(y, contentHeight - height))
        }
        Shortcut {
            sequence: "PgDown"
            enabled: sheet.visible
            onActivated: scroller.scrollTo(scroller.contentY + scroller.height * 0.9)
        }
        Shortcut {
            sequence: "PgUp"
            enabled: sheet.visible
            onActivated: scroller.scrollTo(scroller.contentY - scroller.height * 0.9)
        }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14

            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                // At most four lines: a title of thousands of characters would push the details
                // several screens down.
                AppText {
                    objectName: "detailsTitle"
                    text: sheet.details.title || ""
                    textRole: "titleLarge"
                    baseWeight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                // The status on a pill tinted with the status colour, whole however long the
                // title beside it: the title wraps instead. Its width follows the label at once:
                // a Row's width arrives a frame late, after the layout has placed the pill.
                Rectangle {
                    id: statusPill
                    objectName: "statusPill"
                    readonly property color statusColor: Theme.colors[sheet.details.statusColorRole || "onSurfaceVariant"]
                    implicitWidth: statusIcon.width + pill.spacing + statusLabel.implicitWidth + 20
                    implicitHeight: 30
                    Layout.minimumWidth: implicitWidth
                    Layout.alignment: Qt.AlignTop
                    radius: 15
                    color: Qt.rgba(statusColor.r, statusColor.g, statusColor.b, 0.12)
                    Row {
                        id: pill
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon { id: statusIcon; name: sheet.details.statusIconName || "schedule"; filled: true; size: 16; color: statusPill.statusColor; anchors.verticalCenter: parent.verticalCenter }
                        AppText { id: statusLabel; english: sheet.details.statusLabel || ""; textRole: "labelLarge"; color: statusPill.statusColor; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
            Section {
                heading: "Download"
                // The labels in the first column, as wide as the longest of them (104 at least, two
                // fifths of the row at most, where a longer one wraps between its words; never
                // narrower than its longest word), the values beside them.
                GridLayout {
                    id: factGrid
                    readonly property var facts: sheet.details.facts || []
                    Layout.fillWidth: true
                    flow: GridLayout.TopToBottom
                    rows: Math.max(1, facts.length)
                    columnSpacing: 12
                    rowSpacing: 8
                    Repeater {
                        model: factGrid.facts
                        AppText {
                            id: factLabel
                            required property var modelData
                            // Measured again when the font changes (its size follows the text
                            // scale): the measuring call does not tell the binding, its height does.
                            readonly property real widestWord: {
                                let widest = 0
                                if (wordMetrics.height > 0) {
                                    for (const word of text.split(/\s+/))
                                        widest = Math.max(widest, wordMetrics.advanceWidth(word))
                                }
                                return Math.ceil(widest) + 1
                            }
                            english: modelData.label
                            textRole: "bodyMedium"
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            Layout.minimumWidth: widestWord
                            Layout.preferredWidth: Math.max(104, implicitWidth)
                            Layout.maximumWidth: Math.max(factGrid.width * 0.4, widestWord)
                            Layout.alignment: Qt.AlignTop
                            FontMetrics {
                                id: wordMetrics
                                font: factLabel.font
                            }
                        }
                    }
                    Repeater {
                        model: factGrid.facts
                        AppSelectableText {
                            required property var modelData
                            // The output kind, the format and the quality are the program's texts;
                            // names, paths and dates are the download's own and shown as they are.
                            text: modelData.english ? qsTr(modelData.value) : modelData.value
                            Accessible.name: qsTr(modelData.label)
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                        }
                    }
                }
            }
            Section {
                heading: "Source"
                AppSelectableText {
                    text: sheet.details.url || ""
                    Accessible.name: qsTr("Source")
                    wrapMode: TextEdit.WrapAnywhere
                    Layout.fillWidth: true
                }
            }
            Section {
                visible: (sheet.details.files || []).length > 0
                heading: "Saved files"
                Repeater {
                    model: sheet.details.files || []
                    AppListTile {
                        id: fileTile
                        required property var modelData
                        Layout.fillWidth: true
                        text: modelData.label
                        subtitle: (modelData.exists ? "" : qsTr("Missing") + " · ") + modelData.path
                        translateSubtitle: false
                        iconName: modelData.iconName
                        onClicked: if (modelData.exists) sheet.openRequested(modelData.path)
                        AppIcon {
                            name: fileTile.modelData.exists ? "open_in_new" : "warning"
                            color: fileTile.modelData.exists ? Theme.colors.onSurfaceVariant : Theme.colors.error
                        }
                    }
                }
            }
            Section {
                visible: (sheet.details.errorText || "") !== ""
                heading: "What needs attention"
                attention: true
                AppSelectableText {
                    text: qsTr(sheet.details.errorText || "")
                    Accessible.name: qsTr("What needs attention")
                    color: Theme.colors.onErrorContainer
                    Layout.fillWidth: true
                }
            }
        }
    }
}
