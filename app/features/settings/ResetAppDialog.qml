import QtQuick
import Tavrane.App

// The confirmation before the application's reset: what goes, what stays.
AppDialog {
    id: dialog

    signal confirmed()

    objectName: "resetDialog"
    heading: "Reset App?"
    headingIconName: "warning"
    headingIconSize: 48
    headingIconColor: Theme.colors.error

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    // It scrolls where the window is too short for the whole text.
    contentItem: Flickable { // qmllint disable deferred-property-id
        implicitWidth: resetText.implicitWidth
        implicitHeight: resetText.implicitHeight
        contentHeight: resetText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        AppText {
            id: resetText
            width: parent.width
            english: "This will permanently delete:\n\n• All download history\n• All settings and preferences\n• All logs and cache\n• All saved data\n\nDownloaded files will NOT be deleted.\n\nThe app will restart automatically after reset."
            lineHeight: 1.5
            wrapMode: Text.Wrap
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
    }
    footer: AppDialogFooter {
        AppButton {
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "confirmResetButton"
            kind: "danger"
            text: "Reset App"
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
