import QtQuick
import Tavrane.App

// "Clear application logs?": Clear confirms, Cancel (or Escape, or a tap beside it) leaves the
// log as it is.
AppDialog {
    id: dialog

    signal confirmed()

    objectName: "clearLogsDialog"
    heading: "Clear application logs?"

    contentItem: Column {
        spacing: 24
        AppIcon {
            name: "cleaning_services"
            color: Theme.colors.primary
        }
        AppText {
            width: Math.min(420, dialog.availableWidth)
            english: "This removes the current diagnostic log. New events will continue to be recorded at the selected detail level."
            textRole: "bodyMedium"
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
    }
    footer: AppDialogFooter {
        AppButton {
            objectName: "cancelClearButton"
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "confirmClearButton"
            kind: "filled"
            text: "Clear"
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
