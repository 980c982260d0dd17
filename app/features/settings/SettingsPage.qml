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
        id: settingsViewModel
        themeMode: Providers.themeMode
        themeColor: Providers.themeColor
        logLevel: Providers.logLevel
        deletePreference: Providers.deletePreference
        windowsCloseBehavior: Providers.windowsCloseBehavior
        appearanceSettings: Providers.appearanceSettings
        appLocale: Providers.appLocale
        cookies: Providers.cookies
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        settingsFile: Providers.settingsFile // qmllint disable type
        onNotice: (message, title, kind) => page.notify(message, title, kind)
        onCloseBehaviorStored: closeBehaviorDialog.close()
    }

    PresetBackup {
        id: presetBackupFlow
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        presets: Providers.presets // qmllint disable type
        fileDialogs: Providers.fileDialogs // qmllint disable type
        onNotice: (message, title, kind) => page.notify(message, title, kind)
        onPresetSelectionRequested: (presets) => {
            presetDialog.presets = presets
            presetDialog.open()
        }
        onRestoreQuestionRequested: restoreDialog.open()
    }
    SettingsTransfer {
        id: settingsTransferFlow
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        settingsBackup: Providers.settingsBackup // qmllint disable type
        onNotice: (message, title, kind) => page.notify(message, title, kind)
        onSettingsImported: Providers.reloadAfterImport()
    }
    FileLocations {
        id: fileLocationsFlow
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        settingsFile: Providers.settingsFile // qmllint disable type
        onNotice: (message, title, kind) => page.notify(message, title, kind)
    }
    AppResetFlow {
        id: appResetFlow
        ytDlpSettings: Providers.ytDlpSettings
        downloads: Providers.downloads
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        downloadFolders: Providers.downloadFolders // qmllint disable type
        reset: Providers.reset // qmllint disable type
        relaunch: Providers.relaunch // qmllint disable type
        onNotice: (message, title, kind, actionLabel) => AppNotificationCenter.show(page, message, title, kind, actionLabel)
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
        ScrollFollowsFocus.enabled: true
        ScrollFollowsFocus.bottomInset: FloatingNavigation.scrollClearance
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: body.height + FloatingNavigation.scrollClearance + 32
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: T.ScrollBar {
            id: verticalBar
            width: 8
            policy: scroll.contentHeight > scroll.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            contentItem: Rectangle {
                radius: 4
                color: Theme.colors.outlineVariant
                opacity: verticalBar.active ? 1 : 0.5
            }
        }

        Column {
            id: body
            objectName: "settingsBody"
            width: Math.min(scroll.width - 2 * page.sideMargin, 1380)
            x: (scroll.width - width) / 2
            topPadding: 4
            spacing: 16

            SettingsHeaderCard {
                width: body.width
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
                SettingsYtDlpEngineSection { width: parent.cellWidth }
                SettingsFFmpegSection { width: parent.cellWidth }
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

    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
    // reads of this document's ids are meant.
    // qmllint disable unqualified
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
        SettingsDownloadsSection {
            viewModel: settingsViewModel
            onSubPageRequested: (pageType, properties) => page.openSubPage(pageType, properties)
            onDeleteBehaviorRequested: deletePreferenceDialog.open()
        }
    }
    Component {
        id: appearanceSection
        SettingsAppearanceSection {
            viewModel: settingsViewModel
            onSubPageRequested: (pageType, properties) => page.openSubPage(pageType, properties)
            onCloseBehaviorRequested: closeBehaviorDialog.open()
        }
    }
    Component {
        id: languageSection
        SettingsLanguageSection {
            viewModel: settingsViewModel
            onSubPageRequested: (pageType, properties) => page.openSubPage(pageType, properties)
        }
    }
    // qmllint enable unqualified
    Component {
        id: updatesSection
        SettingsAppUpdatesSection {}
    }
    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
    // reads of this document's ids are meant.
    // qmllint disable unqualified
    Component {
        id: diagnosticsSection
        SettingsDiagnosticsSection {
            viewModel: settingsViewModel
            fileLocations: fileLocationsFlow
            onSubPageRequested: (pageType, properties) => page.openSubPage(pageType, properties)
            onLogLevelRequested: logLevelDialog.open()
        }
    }
    Component {
        id: backupSection
        SettingsBackupSection {
            presetBackup: presetBackupFlow
            settingsTransfer: settingsTransferFlow
        }
    }
    Component {
        id: aboutSection
        SettingsAboutSection {
            viewModel: settingsViewModel
            onResetRequested: resetDialog.open()
        }
    }
    // qmllint enable unqualified

    SettingsChoiceDialog {
        id: logLevelDialog
        objectName: "logLevelDialog"
        heading: "Log Level"
        options: settingsViewModel.logLevelOptions
        current: settingsViewModel.currentLogLevel
        onChosen: (index) => {
            settingsViewModel.chooseLogLevel(index)
            close()
        }
    }
    SettingsChoiceDialog {
        id: closeBehaviorDialog
        objectName: "closeBehaviorDialog"
        iconName: "close_fullscreen"
        heading: "When closing the window"
        options: settingsViewModel.closeBehaviorOptions
        current: settingsViewModel.closeBehavior
        // Closes once the choice is stored (closeBehaviorStored).
        onChosen: (index) => settingsViewModel.chooseCloseBehavior(index)
    }
    SettingsChoiceDialog {
        id: deletePreferenceDialog
        objectName: "deletePreferenceDialog"
        heading: "Delete Behavior"
        intro: "Choose how downloads are deleted:"
        options: settingsViewModel.deletePreferenceOptions
        current: settingsViewModel.currentDeletePreference
        onChosen: (index) => {
            settingsViewModel.chooseDeletePreference(index)
            close()
        }
    }

    PresetSelectionDialog {
        id: presetDialog
        objectName: "presetSelectionDialog"
        onFinished: (ids) => presetBackupFlow.answer(ids)
    }

    RestorePresetsDialog {
        id: restoreDialog
        onAnswered: (replace) => presetBackupFlow.answer(replace)
    }
    ResetAppDialog {
        id: resetDialog
        onConfirmed: appResetFlow.resetApp()
    }
    ResetProgressDialog {
        id: resetProgressDialog
    }
}
