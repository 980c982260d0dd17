import QtQuick
import QtQuick.Layouts
import Tavrane.App

// The downloads library at /downloads: every download, searched, filtered, sorted and grouped by
// date, with selection and bulk actions. The view model holds the state and its `actions` act
// on downloads; this page lays them out and turns their questions into dialogs.
Rectangle {
    id: page

    color: Theme.scaffoldBackground

    DownloadsLibraryViewModel {
        id: viewModel
        downloads: Providers.downloads
        downloadList: Providers.downloadList
        downloadSort: Providers.downloadSort
        ytDlpSettings: Providers.ytDlpSettings
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        downloadFolders: Providers.downloadFolders // qmllint disable type
        onNotice: (message, title, kind) => AppNotificationCenter.show(page, message, title, kind)
    }

    // Cards to a row. From the page's width, which the page has from its start: the list gets its
    // width later, and a count from it would lay the list out and make its cards twice.
    readonly property int columns: width >= 1180 ? 2 : 1

    // The removal waiting for its answer: "one" (with `pendingId`), "selected", "completed", "all".
    property string pendingRemoval: ""
    property var pendingId: undefined

    function askRemove(kind, id) {
        const dialog = removeDialog.made()
        pendingRemoval = kind
        pendingId = id
        if (kind === "one") {
            const details = viewModel.details(id)
            dialog.heading = "Remove from Downloads?"
            dialog.message = details.title || ""
            dialog.messageIsTitle = true
            dialog.boxLabel = "Delete files from the device"
            dialog.boxNote = "Main media, cover, subtitles, and published Android copies"
            dialog.confirmLabel = "Remove"
            dialog.cancelLabel = "Keep"
            dialog.deleteFiles = viewModel.deleteFilesByDefault([id])
        } else if (kind === "selected") {
            dialog.heading = "Remove " + viewModel.selectedCount + " downloads?"
            dialog.message = "The selected entries will be removed from History."
            dialog.messageIsTitle = false
            dialog.boxLabel = "Delete files from the device"
            dialog.boxNote = "Includes media, covers, subtitles, and Android copies"
            dialog.confirmLabel = "Remove selected"
            dialog.cancelLabel = "Cancel"
            dialog.deleteFiles = viewModel.deleteFilesByDefault(viewModel.selectedIds())
        } else {
            const count = viewModel.clearableCount(kind === "completed")
            if (count === 0) {
                viewModel.actions.clearLibrary(kind === "completed", false)  // tells "There is nothing to clear."
                return
            }
            dialog.heading = kind === "completed" ? "Clear completed downloads?" : "Clear the whole library?"
            dialog.message = count + " item(s) will be removed from this list."
            dialog.messageIsTitle = false
            dialog.boxLabel = "Also delete files from the device"
            dialog.boxNote = ""
            dialog.confirmLabel = "Clear"
            dialog.cancelLabel = "Cancel"
            dialog.deleteFiles = false
        }
        dialog.open()
    }

    function showDetails(id) {
        const sheet = detailsSheet.made()
        sheet.details = viewModel.details(id)
        sheet.open()
    }

    function openFilters() {
        const sheet = filtersSheet.made()
        sheet.date = viewModel.dateFilter
        sheet.media = viewModel.mediaFilter
        sheet.artifact = viewModel.artifactFilter
        sheet.open()
    }

    function runPrimary(card, action) {
        switch (action) {
        case "select": viewModel.toggleSelection(card.downloadId); break
        case "cancel": viewModel.actions.cancel(card.downloadId); break
        case "retry": viewModel.actions.retry(card.downloadId); break
        case "open": viewModel.actions.openFile(viewModel.details(card.downloadId).files[0].path); break
        default: showDetails(card.downloadId)
        }
    }

    function runMenu(card, action) {
        switch (action) {
        case "open": viewModel.actions.openFile(viewModel.details(card.downloadId).files[0].path); break
        case "folder": viewModel.actions.openFolderOf(card.downloadId); break
        case "share": viewModel.actions.shareFile(card.downloadId, page.Window.window); break
        case "copy": viewModel.actions.copySourceLink(card.downloadId); break
        case "delete": askRemove("one", card.downloadId); break
        }
    }

    AppTopAppBar {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: viewModel.selecting ? viewModel.selectedCount + " selected" : "Downloads"
        color: page.color

        AppIconButton {
            visible: !viewModel.selecting
            iconName: "checklist"
            text: "Select downloads"
            onClicked: viewModel.startSelecting()
        }
        AppIconButton {
            visible: !viewModel.selecting
            iconName: "folder_open"
            text: "Open Downloads/Tavrane"
            onClicked: viewModel.actions.openDownloadsFolder()
        }
        AppIconButton {
            id: libraryButton
            visible: !viewModel.selecting
            iconName: "more_vert"
            text: "Library actions"
            onClicked: libraryMenu.made().popup(libraryButton, 0, libraryButton.height)
            OnFirstUse {
                id: libraryMenu
                container: libraryButton
                // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                // reads of this document's ids are meant.
                // qmllint disable unqualified
                AppMenu {
                    AppMenuItem { text: "Clear completed"; iconName: "cleaning_services"; onTriggered: page.askRemove("completed") }
                    AppMenuItem { text: "Clear all history"; iconName: "delete_sweep"; onTriggered: page.askRemove("all") }
                }
                // qmllint enable unqualified
            }
        }
        AppIconButton {
            visible: viewModel.selecting
            enabled: viewModel.resultCount > 0
            iconName: viewModel.allShownSelected ? "deselect" : "select_all"
            text: viewModel.allShownSelected ? "Clear selection" : "Select all results"
            onClicked: viewModel.selectAllShown()
        }
        AppIconButton {
            id: bulkButton
            visible: viewModel.selecting
            iconName: "more_vert"
            text: "Actions for selected downloads"
            onClicked: bulkMenu.made().popup(bulkButton, 0, bulkButton.height)
            OnFirstUse {
                id: bulkMenu
                container: bulkButton
                // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                // reads of this document's ids are meant.
                // qmllint disable unqualified
                AppMenu {
                    AppMenuItem { text: "Retry eligible"; iconName: "refresh"; enabled: viewModel.selectedCount > 0; onTriggered: viewModel.retrySelected() }
                    AppMenuItem { text: "Cancel active"; iconName: "stop"; enabled: viewModel.selectedCount > 0; onTriggered: viewModel.cancelSelected() }
                    AppMenuSeparator {}
                    AppMenuItem { text: "Remove selected…"; iconName: "delete"; enabled: viewModel.selectedCount > 0; onTriggered: page.askRemove("selected") }
                }
                // qmllint enable unqualified
            }
        }
        AppIconButton {
            visible: viewModel.selecting
            iconName: "close"
            text: "Finish selecting"
            onClicked: viewModel.finishSelecting()
        }
    }

    ListView {
        id: list
        objectName: "libraryList"
        ScrollFollowsFocus.enabled: true
        ScrollFollowsFocus.bottomInset: FloatingNavigation.scrollClearance
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: viewModel.rows
        reuseItems: true
        cacheBuffer: 600
        boundsBehavior: Flickable.DragOverBounds
        readonly property real rowWidth: Math.min(width - 32, 1320)
        Binding {
            target: viewModel.rows
            property: "columns"
            value: page.columns
            when: viewModel.rows !== null
        }
        AppListStartKeeper { view: list }
        // Pulled down past the top: the list is read again.
        onDragEnded: if (contentY < originY - 90) viewModel.reload()

        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        header: DownloadsLibraryHeader {
            width: list.width
            rowWidth: list.rowWidth
            library: viewModel
            onFiltersRequested: page.openFilters()
            onNewDownloadRequested: Providers.router.go("/home")
        }

        delegate: Item {
            id: row
            required property string kind
            required property string groupLabel
            required property int groupCount
            required property var first
            required property var second
            width: list.width
            height: (kind === "heading" ? heading.implicitHeight : cards.implicitHeight) + 10

            RowLayout {
                id: heading
                visible: row.kind === "heading"
                width: list.rowWidth
                anchors.horizontalCenter: parent.horizontalCenter
                y: 6
                AppText {
                    english: row.groupLabel
                    textRole: "titleSmall"
                    baseWeight: Font.Bold
                    color: Theme.colors.primary
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                AppText {
                    text: row.groupCount
                    textRole: "labelLarge"
                    color: Theme.colors.onSurfaceVariant
                }
            }
            RowLayout {
                id: cards
                visible: row.kind === "cards"
                width: list.rowWidth
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                Repeater {
                    model: row.kind === "cards" ? page.columns : 0
                    Item {
                        required property int index
                        readonly property var card: index === 0 ? row.first : row.second
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        implicitHeight: itemCard.visible ? itemCard.implicitHeight : 0
                        DownloadItemCard {
                            id: itemCard
                            visible: parent.card !== undefined && parent.card !== null
                            width: parent.width
                            card: parent.card || ({})
                            onDetailsRequested: page.showDetails(card.downloadId)
                            onSelectRequested: (selected) => {
                                if (selected !== (card.selected === true))
                                    viewModel.toggleSelection(card.downloadId)
                            }
                            onPrimaryRequested: (action) => page.runPrimary(card, action)
                            onMenuRequested: (action) => page.runMenu(card, action)
                        }
                    }
                }
            }
        }

        footer: Item {
            width: list.width
            height: FloatingNavigation.scrollClearance + 40
        }
        // qmllint enable unqualified
    }

    OnFirstUse {
        id: removeDialog
        container: page
        DownloadRemoveDialog {
            onAnswered: (confirmed, deleteFiles) => {
                if (!confirmed)
                    return
                switch (page.pendingRemoval) {
                case "one": viewModel.actions.remove(page.pendingId, deleteFiles); break
                case "selected": viewModel.removeSelected(deleteFiles); break
                case "completed": viewModel.actions.clearLibrary(true, deleteFiles); break
                case "all": viewModel.actions.clearLibrary(false, deleteFiles); break
                }
            }
        }
    }
    OnFirstUse {
        id: filtersSheet
        container: page
        DownloadFiltersSheet {
            objectName: "downloadFiltersSheet"
            onApplied: (date, media, artifact) => viewModel.applyFilters(date, media, artifact)
        }
    }
    OnFirstUse {
        id: detailsSheet
        container: page
        DownloadDetailsSheet {
            objectName: "downloadDetailsSheet"
            onOpenRequested: (path) => viewModel.actions.openFile(path)
        }
    }
}
