import QtQuick
import Tavrane.App

// "Clear application logs?": Clear confirms, Cancel (or Escape, or a tap beside it) leaves the
// log as it is.
AppDialog {
    id: dialog

    signal confirmed()

    objectName: "clearLogsDialog"
    heading: "Clear application logs?"
    headingIconName: "cleaning_services"
    headingIconColor: Theme.colors.primary

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: 420
        implicitHeight: clearText.implicitHeight
        AppText {
            id: clearText
            width: parent.width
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
