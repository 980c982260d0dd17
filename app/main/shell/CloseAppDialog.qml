import QtQuick
import Tavrane.App

// "Close Tavrane?": keep the downloads running in the tray, exit, or go back (Cancel, or Escape).
// A tap beside the dialog does not close it. Without a tray the dialog offers no way to hide the
// window.
AppDialog {
    id: dialog

    // Whether hiding to the tray can be offered.
    property bool trayOffered: true

    signal decided(int action, bool remember)

    objectName: "closeAppDialog"
    barrierDismissible: false

    function _decide(action) {
        const remember = action !== DesktopShell.CloseAction.cancel && rememberBox.checked
        close()
        decided(action, remember)
    }

    onAboutToShow: rememberBox.checked = false
    onRejected: decided(DesktopShell.CloseAction.cancel, false)

    heading: "Close Tavrane?"
    headingIconName: "power_settings_new"

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: Math.min(520, dialog.parent ? dialog.parent.width - 96 : 520)
        implicitHeight: closeContent.implicitHeight

        Column {
            id: closeContent
            width: parent.width
            spacing: 12

            AppText {
                width: parent.width
                english: "Keep downloads running in the system tray, exit the app completely, or cancel and return to Tavrane."
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            AppCheckBox {
                id: rememberBox
                objectName: "rememberSelection"
                width: parent.width
                text: "Remember this selection"
                subtitle: "You can change it later in Settings → App behavior."
            }
        }
    }

    footer: AppDialogFooter {
        AppButton {
            objectName: "closeCancelButton"
            kind: "text"
            text: "Cancel"
            focus: true
            onClicked: dialog._decide(DesktopShell.CloseAction.cancel)
        }
        AppButton {
            objectName: "closeMinimizeButton"
            visible: dialog.trayOffered
            kind: "tonal"
            iconName: "arrow_downward"
            text: "Minimize to tray"
            onClicked: dialog._decide(DesktopShell.CloseAction.minimizeToTray)
        }
        AppButton {
            objectName: "closeExitButton"
            kind: "filled"
            iconName: "logout"
            text: "Exit"
            onClicked: dialog._decide(DesktopShell.CloseAction.exit)
        }
    }
}
