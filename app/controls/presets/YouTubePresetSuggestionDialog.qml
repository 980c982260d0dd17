import QtQuick
import QtQuick.Layouts
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// "Choose a preset for YouTube": asked the first time a YouTube link goes to yt-dlp. It only
// answers: `answered` with the chosen preset id, or `currentPreset` for "Keep current preset"
// (which may be empty), and `cancelled` for Cancel and a tap outside. The choice starts on
// Gentle YouTube whatever preset is active.
AppDialog {
    id: dialog

    property string currentPreset: ""
    property string selectedPresetId: "gentle_youtube"
    property bool _answered: false
    signal answered(string presetId)
    signal cancelled()

    function ask(preset) {
        currentPreset = preset
        selectedPresetId = "gentle_youtube"
        _answered = false
        open()
    }
    function _finish(presetId) {
        _answered = true
        close()
        answered(presetId)
    }
    function _cancel() {
        _answered = true
        close()
        cancelled()
    }

    objectName: "youTubePresetDialog"
    // What assistive technology calls the dialog (its heading is drawn by the header below).
    title: qsTr("YouTube preset recommendation")
    width: Math.min(parent ? parent.width - 32 : 568, 568)
    topPadding: 8
    onClosed: if (!_answered) { _answered = true; cancelled() }

    heading: "Choose a preset for YouTube"
    headingIconName: "health_and_safety"
    headingIconSize: 28
    headingIconColor: Theme.colors.primary

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Flickable { // qmllint disable deferred-property-id
        implicitWidth: Math.min(520, column.implicitWidth)
        implicitHeight: Math.min(column.implicitHeight, (dialog.parent ? dialog.parent.height : 700) - 260)
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 8
            AppText {
                english: "Gentle YouTube spaces requests and retries more conservatively. This may lower the chance of temporary rate limits, but cannot guarantee access or prevent account restrictions."
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                Layout.bottomMargin: 8
            }
            Repeater {
                model: QuickPresetOptions.options
                PresetChoiceCard {
                    required property var modelData
                    objectName: "presetChoice_" + modelData.id
                    Layout.fillWidth: true
                    option: modelData
                    selected: dialog.selectedPresetId === modelData.id
                    recommended: modelData.id === "gentle_youtube"
                    onClicked: dialog.selectedPresetId = modelData.id
                }
            }
        }
    }

    footer: AppDialogFooter {
        AppButton {
            objectName: "presetCancel"
            kind: "text"
            text: "Cancel"
            onClicked: dialog._cancel()
        }
        AppButton {
            objectName: "presetKeep"
            kind: "text"
            text: "Keep current preset"
            onClicked: dialog._finish(dialog.currentPreset)
        }
        AppButton {
            objectName: "presetUse"
            text: "Use preset and continue"
            iconName: Localization.isRtl ? "arrow_back" : "arrow_forward"
            onClicked: dialog._finish(dialog.selectedPresetId)
        }
    }
}
