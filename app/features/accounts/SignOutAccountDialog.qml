import QtQuick
import Tavrane.App

// Confirms removing one account from this device. A tap beside it removes nothing.
AppDialog {
    id: dialog

    property string accountName: ""
    property bool _answered: false

    signal answered(bool confirmed)

    objectName: "signOutAccountDialog"

    function _answer(confirmed) {
        if (_answered)
            return
        _answered = true
        close()
        answered(confirmed)
    }

    onClosed: _answer(false)

    heading: "Sign out " + dialog.accountName + "?"
    headingIconName: "logout"

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: Math.min(440, dialog.parent ? dialog.parent.width - 96 : 440)
        implicitHeight: signOutText.implicitHeight
        AppText {
            id: signOutText
            width: parent.width
            english: "The encrypted cookie data for this account will be removed from this device. This does not sign you out in your browser."
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    footer: AppDialogFooter {
        AppButton {
            objectName: "cancelSignOutButton"
            kind: "text"
            text: "Cancel"
            onClicked: dialog._answer(false)
        }
        AppButton {
            objectName: "removeAccountButton"
            kind: "filled"
            text: "Remove account"
            onClicked: dialog._answer(true)
        }
    }
}
