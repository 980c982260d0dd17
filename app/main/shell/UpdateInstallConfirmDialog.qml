import QtQuick
import Tavrane.App

// Asked before an update's installation ends the program while downloads run: installing now
// stops them (they are kept as cancelled and can be retried), "Cancel" keeps them running and
// the update ready.
AppDialog {
    id: dialog

    property int runningDownloads: 0

    signal answered(bool install)

    objectName: "updateInstallConfirmDialog"
    property bool _answered: false

    function _answer(install) {
        _answered = true
        close()
        answered(install)
    }

    onAboutToShow: _answered = false
    onClosed: if (!_answered) answered(false)

    heading: "Install the update now?"
    headingIconName: "system_update"

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: Math.min(480, dialog.parent ? dialog.parent.width - 96 : 480)
        implicitHeight: installText.implicitHeight
        AppText {
            id: installText
            width: parent.width
            english: dialog.runningDownloads === 1
                     ? "1 download is still running. Installing now stops it; you can retry it after the update."
                     : dialog.runningDownloads + " downloads are still running. Installing now stops them; you can retry them after the update."
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    footer: AppDialogFooter {
        AppButton {
            objectName: "keepDownloadingButton"
            kind: "text"
            text: "Cancel"
            onClicked: dialog._answer(false)
        }
        AppButton {
            objectName: "installNowButton"
            kind: "filled"
            iconName: "system_update"
            text: "Stop downloads and install"
            onClicked: dialog._answer(true)
        }
    }
}
