import QtQuick
import QtQuick.Layouts
import Tavrane.App

// The top of the downloads library's list, scrolling with it: the loading and failure states,
// the overview, the search, the status chips, the result line with filters and sorting, and the
// empty state. It reads and sets the library's view model; what opens outside the list (the
// filters sheet, another page) it asks of the page.
Item {
    id: header

    required property DownloadsLibraryViewModel library
    // The width of the list's rows, which the header's content shares.
    required property real rowWidth

    signal filtersRequested()
    signal newDownloadRequested()

    readonly property bool nothingMatches: header.library.emptyState === "noMatch"
    readonly property var sortLabels: ["Newest first", "Oldest first", "Title A–Z", "Title Z–A", "Smallest first", "Largest first"]
    readonly property var chipLabels: ["All", "Active", "Ready", "Attention"]

    height: headerColumn.implicitHeight + 12
    ColumnLayout {
        id: headerColumn
        width: header.rowWidth
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        AppProgressIndicator {
            visible: header.library.emptyState === "loading"
            indeterminate: true
            Layout.fillWidth: true
            Layout.topMargin: 8
        }
        AppCard {
            visible: header.library.emptyState === "failed"
            Layout.fillWidth: true
            RowLayout {
                anchors.fill: parent
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    AppText { english: "Downloads could not be loaded"; textRole: "titleMedium"; horizontalAlignment: Text.AlignLeft }
                    AppText { english: "Your files were not changed."; textRole: "bodyMedium"; color: Theme.colors.onSurfaceVariant; horizontalAlignment: Text.AlignLeft }
                }
                AppIconButton { iconName: "refresh"; text: "Retry"; onClicked: header.library.reload() }
            }
        }
        ColumnLayout {
            visible: header.library.emptyState !== "loading" && header.library.emptyState !== "failed"
            spacing: 12
            Layout.fillWidth: true

            AppCard {
                Layout.fillWidth: true
                // Full width, so that the lines start on the right in right-to-left languages.
                ColumnLayout {
                    width: parent.width
                    spacing: 4
                    AppText { english: header.library.overviewLine; textRole: "titleMedium"; baseWeight: Font.DemiBold; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; Layout.fillWidth: true }
                    AppText { english: header.library.totalsLine; textRole: "bodyMedium"; color: Theme.colors.onSurfaceVariant; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; Layout.fillWidth: true }
                }
            }
            AppTextField {
                id: search
                objectName: "librarySearch"
                Layout.fillWidth: true
                label: "Search downloads"
                leftPadding: 52
                rightPadding: text !== "" ? 52 : 20
                inputMethodHints: Qt.ImhNoPredictiveText
                text: header.library.searchText
                onTextEdited: header.library.searchText = text
                AppIcon {
                    name: "search"
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.colors.onSurfaceVariant
                }
                AppIconButton {
                    visible: search.text !== ""
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "close"
                    text: "Clear search"
                    onClicked: { search.clear(); header.library.searchText = "" }
                }
            }
            AppText {
                english: "Title, source link, quality, or file type"
                textRole: "bodySmall"
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
                Layout.leftMargin: 20
                Layout.topMargin: -8
            }
            AppChipStrip {
                Layout.fillWidth: true
                Repeater {
                    model: header.chipLabels
                    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                    // reads of this document's ids are meant.
                    // qmllint disable unqualified
                    AppChip {
                        required property string modelData
                        required property int index
                        text: qsTr(modelData) + " " + (header.library.statusCounts[index] || 0)
                        checked: header.library.statusFilter === index
                        onClicked: { header.library.statusFilter = index; checked = Qt.binding(() => header.library.statusFilter === index) }
                    }
                    // qmllint enable unqualified
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                AppText {
                    english: header.library.resultText
                    textRole: "labelLarge"
                    color: Theme.colors.onSurfaceVariant
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                AppButton {
                    objectName: "filtersButton"
                    kind: "text"
                    iconName: "tune"
                    text: "Filters"
                    onClicked: header.filtersRequested()
                    Rectangle {
                        visible: header.library.activeFilterCount > 0
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 4
                        width: 18
                        height: 18
                        radius: 9
                        color: Theme.colors.error
                        AppText { anchors.centerIn: parent; text: header.library.activeFilterCount; textRole: "labelSmall"; color: Theme.colors.onError }
                    }
                }
                AppIconButton {
                    id: sortButton
                    iconName: "sort"
                    text: "Sort downloads"
                    onClicked: sortMenu.made().popup(sortButton, 0, sortButton.height)
                    OnFirstUse {
                        id: sortMenu
                        container: sortButton
                        AppMenu {
                            // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                            // reads of this document's ids are meant.
                            // qmllint disable unqualified
                            Repeater {
                                model: header.sortLabels
                                AppMenuItem {
                                    required property string modelData
                                    required property int index
                                    text: modelData
                                    checkable: true
                                    checked: header.library.sortBy === index
                                    onTriggered: header.library.sortBy = index
                                }
                            }
                            // qmllint enable unqualified
                        }
                    }
                }
            }
            AppCard {
                visible: header.library.emptyState === "noItems" || header.library.emptyState === "noMatch"
                Layout.fillWidth: true
                Layout.topMargin: 24
                // Centred in the card; the texts wrap within it (the sentence at most 420 wide).
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    AppIcon {
                        name: header.nothingMatches ? "search_off" : "download"
                        size: 40
                        color: Theme.colors.primary
                        Layout.alignment: Qt.AlignHCenter
                    }
                    AppText {
                        english: header.library.emptyState === "noMatch" ? "Nothing matches this view" : "Your downloads will appear here"
                        textRole: "titleMedium"
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        Layout.fillWidth: true
                    }
                    AppText {
                        english: header.library.emptyState === "noMatch" ? "Clear the search or filters to see the rest of your library."
                                                                         : "Add a media link from Home to get started."
                        textRole: "bodyMedium"
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        Layout.alignment: Qt.AlignHCenter
                        Layout.fillWidth: true
                        Layout.maximumWidth: 420
                    }
                    AppButton {
                        Layout.alignment: Qt.AlignHCenter
                        kind: "tonal"
                        text: header.library.emptyState === "noMatch" ? "Reset view" : "New download"
                        iconName: header.nothingMatches ? "filter_alt_off" : "add"
                        onClicked: {
                            if (header.library.emptyState === "noMatch") {
                                search.clear()
                                header.library.resetFilters()
                            } else {
                                header.newDownloadRequested()
                            }
                        }
                    }
                }
            }
        }
    }
}
