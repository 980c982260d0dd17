import QtQuick
import Tavrane.App

// The question of a preset restore: replace the presets of the same ID, or keep both. Closing
// it without an answer answers nothing, which ends the restore.
AppDialog {
    id: dialog

    property bool _answered: false

    // `replace` is true (Replace), false (Keep Both) or null (dismissed).
    signal answered(var replace)

    objectName: "restorePresetsDialog"
    heading: "Restore Presets"
    onOpened: _answered = false
    onClosed: {
        if (!_answered)
            answered(null)
    }
    function give(replace) {
        _answered = true
        answered(replace)
        close()
    }
    contentItem: AppText {
        english: "Replace existing presets with the same ID?"
        wrapMode: Text.Wrap
        color: Theme.colors.onSurfaceVariant
    }
    footer: AppDialogFooter {
        AppButton {
            objectName: "keepBothButton"
            kind: "text"
            text: "Keep Both"
            onClicked: dialog.give(false)
        }
        AppButton {
            objectName: "replaceButton"
            kind: "filled"
            text: "Replace"
            onClicked: dialog.give(true)
        }
    }
}
