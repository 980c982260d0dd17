import QtQuick
import Tavrane.App

// "About & support": the version, the project's repository and the reset (which the page
// confirms first).
SettingsSection {
    id: section

    required property SettingsViewModel viewModel

    signal resetRequested()

    objectName: "aboutSection"
    title: "About & support"
    iconName: "info"
    SettingsRow {
        objectName: "versionRow"
        iconName: "app_settings_alt"
        text: "Version"
        subtitle: section.viewModel.versionText !== "" ? section.viewModel.versionText : "Loading…"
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
        onClicked: section.viewModel.openRepository()
    }
    SettingsRow {
        objectName: "resetRow"
        iconName: "restart_alt"
        text: "Reset app"
        subtitle: "Clear all local app data and start over"
        titleColor: Theme.colors.error
        markColor: Theme.colors.error
        onClicked: section.resetRequested()
    }
}
