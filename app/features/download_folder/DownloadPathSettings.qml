import QtQuick
import Tavrane.App

// The download folder screen: the current folder, choosing another one, opening it in the file
// manager and going back to the default; a note on what a change does to earlier downloads.
Rectangle {
    id: page

    color: Theme.scaffoldBackground

    DownloadFolderViewModel {
        id: viewModel
        objectName: "downloadFolderViewModel"
        ytDlpSettings: Providers.ytDlpSettings
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        downloadFolders: Providers.downloadFolders // qmllint disable type
        fileDialogs: Providers.fileDialogs // qmllint disable type
        onNotice: (message, title, kind) => AppNotificationCenter.show(page, message, title, kind)
    }

    AppTopAppBar {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: page.color
        title: "Download location"
        showBackButton: true
        onBackRequested: Providers.router.pop()
    }

    Flickable {
        id: scroller
        ScrollFollowsFocus.enabled: true
        ScrollFollowsFocus.bottomInset: FloatingNavigation.scrollClearance
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        contentWidth: width
        contentHeight: content.implicitHeight + 16 + FloatingNavigation.scrollClearance + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 16

            AppCard {
                width: parent.width
                padding: 20
                Row {
                    width: parent.width
                    spacing: 16
                    AppIcon {
                        name: "folder"
                        filled: true
                        size: 42
                        color: Theme.colors.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        width: parent.width - 42 - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        AppText {
                            width: parent.width
                            english: "Current folder"
                            textRole: "titleMedium"
                            baseWeight: Font.Bold
                            horizontalAlignment: Text.AlignLeft
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        AppText {
                            objectName: "currentFolderText"
                            width: parent.width
                            text: viewModel.folderKnown ? viewModel.shownFolder : qsTr(viewModel.shownFolder)
                            // A path reads left to right in every language, and is never translated.
                            textFormat: Text.PlainText
                            textRole: "bodyMedium"
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.WrapAnywhere
                            elide: Text.ElideNone
                        }
                    }
                }
            }

            AppCard {
                width: parent.width
                padding: 8
                Column {
                    width: parent.width
                    AppListTile {
                        objectName: "chooseFolderRow"
                        width: parent.width
                        iconName: "create_new_folder"
                        text: "Choose another folder"
                        subtitle: "Use a custom desktop location"
                        enabled: !viewModel.busy
                        onClicked: viewModel.chooseFolder()
                        AppIcon { name: Localization.isRtl ? "chevron_left" : "chevron_right" }
                    }
                    AppDivider { width: parent.width }
                    AppListTile {
                        objectName: "openFolderRow"
                        width: parent.width
                        iconName: "folder_open"
                        text: "Open downloads"
                        // A path is never translated; the words shown while there is none are.
                        subtitle: viewModel.folderKnown ? viewModel.shownFolder : qsTr(viewModel.shownFolder)
                        translateSubtitle: false
                        onClicked: viewModel.openFolder()
                        AppIcon { name: "open_in_new" }
                    }
                    AppDivider { width: parent.width }
                    AppListTile {
                        objectName: "restoreDefaultRow"
                        width: parent.width
                        iconName: "settings_backup_restore"
                        text: "Restore default"
                        subtitle: viewModel.defaultLoaded ? viewModel.defaultPath : qsTr("Loading…")
                        translateSubtitle: false
                        enabled: viewModel.defaultLoaded && !viewModel.busy
                        onClicked: viewModel.restoreDefault()
                        AppIcon { name: Localization.isRtl ? "chevron_left" : "chevron_right" }
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: note.implicitHeight + 32
                radius: 20
                color: Theme.colors.secondaryContainer
                Row {
                    id: note
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    AppIcon {
                        name: "info"
                        color: Theme.colors.onSecondaryContainer
                    }
                    AppText {
                        width: parent.width - 24 - parent.spacing
                        english: "Partial files are kept in a Temp folder inside this location. Changing the folder does not move existing downloads."
                        textRole: "bodyMedium"
                        color: Theme.colors.onSecondaryContainer
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
