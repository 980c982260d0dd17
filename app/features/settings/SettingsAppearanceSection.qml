import QtQuick
import Tavrane.App

// "Appearance & behavior": the appearance page and the window's close behaviour (a choice the
// page asks for).
SettingsSection {
    id: section

    required property SettingsViewModel viewModel

    signal subPageRequested(string pageType, var properties)
    signal closeBehaviorRequested()

    objectName: "appearanceSection"
    title: "Appearance & behavior"
    iconName: "auto_awesome"
    SettingsRow {
        objectName: "appearanceRow"
        iconName: "palette"
        text: "Appearance"
        // Qt 6.4's qmllint does not know JavaScript's array methods on a list.
        subtitle: section.viewModel.appearanceParts.map(part => qsTr(part)).join(" · ") // qmllint disable type
        onClicked: section.subPageRequested(AppPages.appearanceSettings, {})
    }
    SettingsRow {
        objectName: "closeBehaviorRow"
        iconName: "close_fullscreen"
        text: "When closing the window"
        subtitle: section.viewModel.closeBehaviorLabel
        trailingMark: "none"
        onClicked: section.closeBehaviorRequested()
    }
}
