import QtQuick
import Tavrane.App

// "Diagnostics": the log viewer, the log detail (a choice the page asks for), the log folder and
// the settings file.
SettingsSection {
    id: section

    required property SettingsViewModel viewModel
    required property FileLocations fileLocations

    signal subPageRequested(string pageType, var properties)
    signal logLevelRequested()

    objectName: "diagnosticsSection"
    title: "Diagnostics"
    iconName: "monitor_heart"
    SettingsRow {
        objectName: "logsRow"
        iconName: "description"
        text: "Application logs"
        subtitle: "Search errors, warnings, and download details"
        onClicked: section.subPageRequested(AppPages.logsViewer, {})
    }
    SettingsRow {
        objectName: "logLevelRow"
        iconName: "troubleshoot"
        text: "Log detail"
        subtitle: section.viewModel.logLevelLabel
        trailingMark: "none"
        onClicked: section.logLevelRequested()
    }
    SettingsRow {
        objectName: "logFolderRow"
        iconName: "folder_open"
        text: "Open log folder"
        subtitle: "View diagnostic files in Explorer"
        trailingMark: "external"
        onClicked: section.fileLocations.openLogFolder()
    }
    SettingsRow {
        objectName: "settingsFileRow"
        iconName: "data_object"
        text: "Settings file"
        // The path as it is; the words shown while there is none, translated here.
        subtitle: section.viewModel.settingsFilePath !== "" ? section.viewModel.settingsFilePath : qsTr("Not initialized")
        subtitleIsPath: true
        onClicked: section.fileLocations.openSettingsFolder()
        AppIconButton {
            objectName: "copySettingsPathButton"
            iconName: "content_copy"
            text: "Copy path"
            onClicked: section.fileLocations.copySettingsPath()
        }
    }
}
