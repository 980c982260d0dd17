import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// "Close Tavrane?": keep the downloads running in the tray, exit, or go back. A tap beside the
// dialog does not close it. Without a tray the dialog offers no way to hide the window.
AppDialog {
    id: dialog

    // Whether hiding to the tray can be offered.
    property bool trayOffered: true

    signal decided(int action, bool remember)

    objectName: "closeAppDialog"
    barrierDismissible: false
    closePolicy: T.Popup.NoAutoClose

    function _decide(action) {
        const remember = action !== DesktopShell.CloseAction.cancel && rememberBox.checked
        close()
        decided(action, remember)
    }

    onAboutToShow: rememberBox.checked = false

    header: Column {
        topPadding: 24
        spacing: 16
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "power_settings_new"
            color: Theme.colors.secondary
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            english: "Close Tavrane?"
            textRole: "headlineSmall"
            color: Theme.colors.onSurface
        }
    }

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

    // The actions in the order they are read, so that Tab meets them as the eye does: on one line
    // at the dialog's end while they fit, else one under the other, each at the end.
    footer: Item {
        implicitHeight: actions.implicitHeight + 24

        GridLayout {
            id: actions
            readonly property real _oneLineWidth: cancelButton.implicitWidth + exitButton.implicitWidth
                + (minimizeButton.visible ? minimizeButton.implicitWidth + columnSpacing : 0) + columnSpacing
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.rightMargin: 24
            columns: _oneLineWidth <= parent.width - 48 ? 3 : 1
            columnSpacing: 8
            rowSpacing: 8

            AppButton {
                id: cancelButton
                objectName: "closeCancelButton"
                Layout.alignment: Qt.AlignRight
                kind: "text"
                text: "Cancel"
                focus: true
                onClicked: dialog._decide(DesktopShell.CloseAction.cancel)
            }
            AppButton {
                id: minimizeButton
                objectName: "closeMinimizeButton"
                Layout.alignment: Qt.AlignRight
                visible: dialog.trayOffered
                kind: "tonal"
                iconName: "arrow_downward"
                text: "Minimize to tray"
                onClicked: dialog._decide(DesktopShell.CloseAction.minimizeToTray)
            }
            AppButton {
                id: exitButton
                objectName: "closeExitButton"
                Layout.alignment: Qt.AlignRight
                kind: "filled"
                iconName: "logout"
                text: "Exit"
                onClicked: dialog._decide(DesktopShell.CloseAction.exit)
            }
        }
    }
}
