import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The settings screen at /settings: every setting in its titled section with its current value,
// the sub-pages (opened on the scaffold's navigator, so the navigation stays in view), the update
// and tool cards, and the maintenance flows. Wide (980 and more): two columns of sections.
Rectangle {
    id: page

    readonly property bool wide: width >= 980
    readonly property real sideMargin: width >= 720 ? 24 : 12

    color: Theme.scaffoldBackground

    function notify(message, title, kind) {
        AppNotificationCenter.show(page, message, title, kind)
    }

    function openSubPage(pageType, properties) {
        Providers.router.openShellPage(pageType, properties || {})
    }

    SettingsViewModel {
        id: viewModel
        root: Providers
        onNotice: (message, title, kind) => page.notify(message, title, kind)
        onCloseBehaviorStored: closeBehaviorDialog.close()
    }

    SettingsMaintenance {
        id: maintenance
        root: Providers
        onNotice: (message, title, kind) => page.notify(message, title, kind)
        onPresetSelectionRequested: (presets) => {
            presetDialog.presets = presets
            presetDialog.open()
        }
        onRestoreQuestionRequested: restoreDialog.open()
        onResetStarted: resetProgressDialog.open()
        onResetFailed: resetProgressDialog.close()
    }

    AppTopAppBar {
        id: topBar
        objectName: "settingsTopBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 68
        color: "transparent"
        title: "Settings"
    }

    Flickable {
        id: scroll
        objectName: "settingsScroll"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: body.height + FloatingNavigation.scrollClearance + 32
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: T.ScrollBar {
            width: 8
            policy: scroll.contentHeight > scroll.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            contentItem: Rectangle {
                radius: 4
                color: Theme.colors.outlineVariant
                opacity: parent.active ? 1 : 0.5
            }
        }

        Column {
            id: body
            objectName: "settingsBody"
            width: Math.min(scroll.width - 2 * page.sideMargin, 1380)
            x: (scroll.width - width) / 2
            topPadding: 4
            spacing: 16

            Rectangle {
                objectName: "settingsHeader"
                width: body.width
                height: headerContent.implicitHeight + 40
                radius: 28
                color: Theme.colors.primaryContainer
                Row {
                    id: headerContent
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 20
                    spacing: 16
                    AppBrandMark {
                        size: 48
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        width: parent.width - 64
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        AppText {
                            width: parent.width
                            english: "Download your way"
                            textRole: "titleLarge"
                            baseWeight: Font.ExtraBold
                            color: Theme.colors.onPrimaryContainer
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                        }
                        AppText {
                            width: parent.width
                            english: "Core choices first; tools, diagnostics, and backups stay close when you need them."
                            color: Theme.colors.onPrimaryContainer
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            // The first sections: two columns when wide, else one, with "App updates" moving
            // between "Language & region" and "Diagnostics".
            Loader {
                objectName: "primarySections"
                width: body.width
                sourceComponent: page.wide ? wideSections : narrowSections
            }

            AppText {
                width: body.width
                topPadding: 8
                english: "Download engines"
                textRole: "titleMedium"
                baseWeight: Font.ExtraBold
                horizontalAlignment: Text.AlignLeft
            }
            Grid {
                width: body.width
                columns: page.wide ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16
                readonly property real cellWidth: page.wide ? (width - columnSpacing) / 2 : width
                SettingsSection {
                    objectName: "ytdlp_settings_section"
                    width: parent.cellWidth
                    title: "yt-dlp engine"
                    iconName: "rss_feed"
                    ScrollAnchor.key: Providers.router.ytDlpEngineSettingsSectionKey
                    YtDlpEngineSettings { width: parent.width }
                }
                SettingsSection {
                    objectName: "ffmpeg_settings_section"
                    width: parent.cellWidth
                    title: "FFmpeg"
                    iconName: "video_settings"
                    FFmpegSettings { width: parent.width }
                }
            }
            Grid {
                width: body.width
                columns: page.wide ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16
                readonly property real cellWidth: page.wide ? (width - columnSpacing) / 2 : width
                Loader { width: parent.cellWidth; sourceComponent: backupSection }
                Loader { width: parent.cellWidth; sourceComponent: aboutSection }
            }
        }
    }

    Component {
        id: wideSections
        Row {
            spacing: 16
            readonly property real half: (width - spacing) / 2
            Column {
                width: parent.half
                spacing: 16
                Loader { width: parent.width; sourceComponent: downloadsSection }
                Loader { width: parent.width; sourceComponent: updatesSection }
            }
            Column {
                width: parent.half
                spacing: 16
                Loader { width: parent.width; sourceComponent: appearanceSection }
                Loader { width: parent.width; sourceComponent: languageSection }
                Loader { width: parent.width; sourceComponent: diagnosticsSection }
            }
        }
    }
    Component {
        id: narrowSections
        Column {
            spacing: 16
            Loader { width: parent.width; sourceComponent: downloadsSection }
            Loader { width: parent.width; sourceComponent: appearanceSection }
            Loader { width: parent.width; sourceComponent: languageSection }
            Loader { width: parent.width; sourceComponent: updatesSection }
            Loader { width: parent.width; sourceComponent: diagnosticsSection }
        }
    }

    Component {
        id: downloadsSection
        SettingsSection {
            objectName: "downloadsSection"
            title: "Downloads & accounts"
            iconName: "download"
            SettingsRow {
                objectName: "downloadFolderRow"
                iconName: "folder"
                text: "Download folder"
                subtitle: "Choose and verify where completed files go"
                onClicked: page.openSubPage("DownloadPathSettings")
            }
            SettingsRow {
                objectName: "ytDlpRow"
                iconName: "tune"
                text: "Quick presets & yt-dlp"
                subtitle: "Connection, retries, captions, and advanced controls"
                onClicked: Providers.router.push("/ytdlp-settings")
            }
            SettingsRow {
                objectName: "accountsRow"
                iconName: "account_circle"
                text: "YouTube accounts"
                subtitle: viewModel.accountSubtitle
                onClicked: page.openSubPage("CookieManagerPage")
            }
            SettingsRow {
                objectName: "deleteBehaviorRow"
                iconName: "delete"
                text: "Delete behavior"
                subtitle: viewModel.deletePreferenceLabel
                trailingMark: "none"
                onClicked: deletePreferenceDialog.open()
            }
        }
    }

    Component {
        id: appearanceSection
        SettingsSection {
            objectName: "appearanceSection"
            title: "Appearance & behavior"
            iconName: "auto_awesome"
            SettingsRow {
                objectName: "appearanceRow"
                iconName: "palette"
                text: "Appearance"
                subtitle: viewModel.appearanceParts.map(part => qsTr(part)).join(" · ")
                onClicked: page.openSubPage("AppearanceSettingsPage")
            }
            SettingsRow {
                objectName: "closeBehaviorRow"
                iconName: "close_fullscreen"
                text: "When closing the window"
                subtitle: viewModel.closeBehaviorLabel
                trailingMark: "none"
                onClicked: closeBehaviorDialog.open()
            }
        }
    }

    Component {
        id: languageSection
        SettingsSection {
            objectName: "languageSection"
            title: "Language & region"
            iconName: "language"
            SettingsRow {
                objectName: "languageRow"
                text: "Language"
                subtitle: viewModel.languageSubtitle
                leading: Component {
                    AppLocaleFlag {
                        option: viewModel.language
                        width: 40
                        height: 28
                    }
                }
                onClicked: page.openSubPage("LanguageSelectionPage", { "isFirstRun": false })
            }
        }
    }

    Component {
        id: updatesSection
        SettingsSection {
            objectName: "appUpdatesSection"
            title: "App updates"
            iconName: "system_update"
            ScrollAnchor.key: Providers.router.appUpdatesSettingsSectionKey
            AppUpdateSettings { width: parent.width }
        }
    }

    Component {
        id: diagnosticsSection
        SettingsSection {
            objectName: "diagnosticsSection"
            title: "Diagnostics"
            iconName: "monitor_heart"
            SettingsRow {
                objectName: "logsRow"
                iconName: "description"
                text: "Application logs"
                subtitle: "Search errors, warnings, and download details"
                onClicked: page.openSubPage("LogsViewerPage")
            }
            SettingsRow {
                objectName: "logLevelRow"
                iconName: "troubleshoot"
                text: "Log detail"
                subtitle: viewModel.logLevelLabel
                trailingMark: "none"
                onClicked: logLevelDialog.open()
            }
            SettingsRow {
                objectName: "logFolderRow"
                iconName: "folder_open"
                text: "Open log folder"
                subtitle: "View diagnostic files in Explorer"
                trailingMark: "external"
                onClicked: maintenance.openLogFolder()
            }
            SettingsRow {
                objectName: "settingsFileRow"
                iconName: "data_object"
                text: "Settings file"
                subtitle: viewModel.settingsFilePath !== "" ? viewModel.settingsFilePath : "Not initialized"
                subtitleWrap: Text.WrapAnywhere
                onClicked: maintenance.openSettingsFolder()
                AppIconButton {
                    objectName: "copySettingsPathButton"
                    iconName: "content_copy"
                    text: "Copy path"
                    onClicked: maintenance.copySettingsPath()
                }
            }
        }
    }

    Component {
        id: backupSection
        SettingsSection {
            objectName: "backupSection"
            title: "Backup & data"
            iconName: "cloud_sync"
            SettingsRow {
                objectName: "backupPresetsRow"
                iconName: "save"
                text: "Backup presets"
                subtitle: "Save custom presets to a file"
                onClicked: maintenance.backupPresets()
            }
            SettingsRow {
                objectName: "restorePresetsRow"
                iconName: "restore"
                text: "Restore presets"
                subtitle: "Restore custom presets from a backup"
                onClicked: maintenance.restorePresets()
            }
            AppDivider {
                x: 8
                width: parent.width - 16
            }
            SettingsRow {
                objectName: "exportSettingsRow"
                iconName: "download"
                text: "Export settings"
                subtitle: "Save all app settings to a file"
                trailingMark: "none"
                onClicked: maintenance.exportSettings()
            }
            SettingsRow {
                objectName: "importSettingsRow"
                iconName: "upload"
                text: "Import settings"
                subtitle: "Restore app settings from a file"
                trailingMark: "none"
                onClicked: maintenance.importSettings()
            }
            SettingsRow {
                objectName: "exportLogsRow"
                iconName: "description"
                text: "Export logs"
                subtitle: "Save application logs to a file"
                trailingMark: "none"
                onClicked: maintenance.exportLogs()
            }
            SettingsRow {
                objectName: "configFolderRow"
                iconName: "folder"
                text: "Open config folder"
                subtitle: "View Tavrane configuration files"
                trailingMark: "external"
                onClicked: maintenance.openConfigFolder()
            }
        }
    }

    Component {
        id: aboutSection
        SettingsSection {
            objectName: "aboutSection"
            title: "About & support"
            iconName: "info"
            SettingsRow {
                objectName: "versionRow"
                iconName: "app_settings_alt"
                text: "Version"
                subtitle: viewModel.versionText !== "" ? viewModel.versionText : "Loading…"
                trailingMark: "none"
                hoverEnabled: false
                focusPolicy: Qt.NoFocus
            }
            SettingsRow {
                objectName: "openSourceRow"
                iconName: "code"
                text: "Open source"
                subtitle: "Source code, documentation, and issue tracker"
                trailingMark: "external"
                onClicked: viewModel.openRepository()
            }
            SettingsRow {
                objectName: "resetRow"
                iconName: "restart_alt"
                text: "Reset app"
                subtitle: "Clear all local app data and start over"
                titleColor: Theme.colors.error
                markColor: Theme.colors.error
                onClicked: resetDialog.open()
            }
        }
    }

    SettingsChoiceDialog {
        id: logLevelDialog
        objectName: "logLevelDialog"
        heading: "Log Level"
        options: viewModel.logLevelOptions
        current: viewModel.logLevel
        onChosen: (index) => {
            viewModel.chooseLogLevel(index)
            close()
        }
    }
    SettingsChoiceDialog {
        id: closeBehaviorDialog
        objectName: "closeBehaviorDialog"
        iconName: "close_fullscreen"
        heading: "When closing the window"
        options: viewModel.closeBehaviorOptions
        current: viewModel.closeBehavior
        // Closes once the choice is stored (closeBehaviorStored).
        onChosen: (index) => viewModel.chooseCloseBehavior(index)
    }
    SettingsChoiceDialog {
        id: deletePreferenceDialog
        objectName: "deletePreferenceDialog"
        heading: "Delete Behavior"
        intro: "Choose how downloads are deleted:"
        options: viewModel.deletePreferenceOptions
        current: viewModel.deletePreference
        onChosen: (index) => {
            viewModel.chooseDeletePreference(index)
            close()
        }
    }

    PresetSelectionDialog {
        id: presetDialog
        objectName: "presetSelectionDialog"
        onFinished: (ids) => maintenance.answer(ids)
    }

    AppDialog {
        id: restoreDialog
        objectName: "restorePresetsDialog"
        heading: "Restore Presets"
        property bool _answered: false
        onOpened: _answered = false
        onClosed: {
            if (!_answered)
                maintenance.answer(null)
        }
        function give(replace) {
            _answered = true
            maintenance.answer(replace)
            close()
        }
        contentItem: AppText {
            english: "Replace existing presets with the same ID?"
            wrapMode: Text.Wrap
            color: Theme.colors.onSurfaceVariant
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            rightPadding: 16
            leftPadding: 16
            bottomPadding: 16
            AppButton {
                objectName: "replaceButton"
                kind: "filled"
                text: "Replace"
                onClicked: restoreDialog.give(true)
            }
            AppButton {
                objectName: "keepBothButton"
                kind: "text"
                text: "Keep Both"
                onClicked: restoreDialog.give(false)
            }
        }
    }

    AppDialog {
        id: resetDialog
        objectName: "resetDialog"
        header: Column {
            topPadding: 24
            spacing: 16
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "warning"
                size: 48
                color: Theme.colors.error
            }
            AppText {
                width: resetDialog.width
                english: "Reset App?"
                textRole: "headlineSmall"
                horizontalAlignment: Text.AlignHCenter
            }
        }
        contentItem: AppText {
            english: "This will permanently delete:\n\n• All download history\n• All settings and preferences\n• All logs and cache\n• All saved data\n\nDownloaded files will NOT be deleted.\n\nThe app will restart automatically after reset."
            lineHeight: 1.5
            wrapMode: Text.Wrap
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            rightPadding: 16
            leftPadding: 16
            bottomPadding: 16
            AppButton {
                objectName: "confirmResetButton"
                kind: "danger"
                text: "Reset App"
                onClicked: {
                    resetDialog.close()
                    maintenance.resetApp()
                }
            }
            AppButton {
                kind: "text"
                text: "Cancel"
                onClicked: resetDialog.close()
            }
        }
    }

    AppDialog {
        id: resetProgressDialog
        objectName: "resetProgressDialog"
        barrierDismissible: false
        contentItem: Row {
            spacing: 20
            AppProgressIndicator {
                circular: true
                indeterminate: true
                width: 36
                height: 36
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                english: "Resetting app..."
                textRole: "bodyLarge"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
