import QtQuick
import Tavrane.App

// "YouTube needs an account": the problem YouTube reported, the risk of signing in with account
// cookies, and the way to the accounts screen. A tap beside it, or Escape, counts as "Not now".
AppDialog {
    id: dialog

    property string message: ""

    signal answered(bool manageAccounts)

    objectName: "youTubeSignInDialog"
    property bool _answered: false

    function _answer(manageAccounts) {
        _answered = true
        close()
        answered(manageAccounts)
    }

    onAboutToShow: _answered = false
    onClosed: if (!_answered) answered(false)

    heading: "YouTube needs an account"
    headingIconName: "account_circle"

    // Wider than the other dialogs: the content alone may take 560.
    implicitWidth: implicitContentWidth + leftPadding + rightPadding

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    // It scrolls where the window is too short for all of it.
    contentItem: Flickable { // qmllint disable deferred-property-id
        implicitWidth: Math.min(560, dialog.parent ? dialog.parent.width - 96 : 560)
        implicitHeight: signInContent.implicitHeight
        contentHeight: signInContent.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: signInContent
            width: parent.width
            spacing: 0

            AppText {
                objectName: "signInIssueMessage"
                width: parent.width
                english: dialog.message
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 16 }
            Rectangle {
                width: parent.width
                height: riskRow.implicitHeight + 28
                radius: 16
                color: Theme.colors.surfaceContainerHighest

                Row {
                    id: riskRow
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10
                    AppIcon {
                        id: riskIcon
                        name: "warning"
                        color: Theme.colors.error
                    }
                    AppText {
                        width: riskRow.width - riskIcon.width - riskRow.spacing
                        english: "Using account cookies with automated downloads can cause temporary or permanent YouTube restrictions. Use them only when necessary."
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                    }
                }
            }
            Item { width: 1; height: 8 }
            AppText {
                width: parent.width
                english: "Tavrane opens the official sign-in page in your browser and accepts only an exported Netscape cookies.txt file. It never asks for your Google password."
                textRole: "bodySmall"
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }

    footer: AppDialogFooter {
        AppButton {
            objectName: "notNowButton"
            kind: "text"
            text: "Not now"
            onClicked: dialog._answer(false)
        }
        AppButton {
            objectName: "fixSignInButton"
            kind: "filled"
            iconName: "manage_accounts"
            text: "Fix YouTube sign-in"
            onClicked: dialog._answer(true)
        }
    }
}
