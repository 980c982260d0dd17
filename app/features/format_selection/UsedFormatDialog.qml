import QtQuick
import Tavrane.App

// "This quality was downloaded before": answers true ("Download another copy") or false (Cancel,
// or dismissed).
AppDialog {
    id: dialog

    property bool _answered: false
    signal answered(bool downloadAnotherCopy)

    function ask() {
        _answered = false
        open()
    }
    function _finish(answer) {
        _answered = true
        close()
        answered(answer)
    }

    objectName: "usedFormatDialog"
    width: Math.min(parent ? parent.width - 32 : 480, 480)
    topPadding: 8
    onClosed: if (!_answered) { _answered = true; answered(false) }

    heading: "This quality was downloaded before"
    headingIconName: "download_done"
    headingIconSize: 28
    headingIconColor: Theme.colors.primary

    contentItem: AppText {
        english: "History shows an existing download that used this stream. You can continue; Tavrane will create a clearly named copy and will not overwrite the earlier file."
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
    footer: AppDialogFooter {
        AppButton {
            objectName: "usedFormatCancel"
            kind: "text"
            text: "Cancel"
            onClicked: dialog._finish(false)
        }
        AppButton {
            objectName: "usedFormatConfirm"
            text: "Download another copy"
            onClicked: dialog._finish(true)
        }
    }
}
