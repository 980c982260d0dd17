import QtQuick
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The "Presets" tab: the quick preset card, the user's own presets (when there are any) and
// what presets change.
Flickable {
    id: tab

    property var viewModel

    contentWidth: width
    contentHeight: column.implicitHeight + 32 + FloatingNavigation.scrollClearance
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollFollowsFocus.enabled: true

    Column {
        id: column
        x: 16
        y: 16
        width: tab.width - 32
        spacing: 16

        QuickPresetSelector {
            objectName: "presetsTabQuickPresets"
            settings: Providers.ytDlpSettings
            width: parent.width
            showDetailsLink: false
            onPresetApplied: tab.viewModel.presetApplied()
        }
        YtDlpSectionCard {
            objectName: "customPresetsCard"
            visible: !!tab.viewModel && tab.viewModel.customPresets.length > 0
            width: parent.width
            title: "Custom presets"

            Flow {
                width: parent.width
                spacing: 10
                Repeater {
                    model: tab.viewModel ? tab.viewModel.customPresets : []
                    delegate: YtDlpCustomPresetButton {
                        required property var modelData
                        objectName: "customPreset-" + modelData.id
                        width: Math.min(340, parent.width)
                        text: modelData.name
                        selected: tab.viewModel.settings.preset === modelData.id
                        onClicked: tab.viewModel.applyCustomPreset(modelData.id)
                    }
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
                    english: "Presets tune connection and retry behavior only. Gentle YouTube reduces request frequency, but it cannot prevent rate limits or account restrictions."
                    textRole: "bodyMedium"
                    color: Theme.colors.onSecondaryContainer
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
