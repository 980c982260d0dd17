import QtQuick
import Tavrane.App

// "YouTube accounts": the risk of signing in, the safe way to export cookies, the saved accounts
// (three at most, one active) and the import of a new one. Opened above everything from the
// sign-in dialog and from the settings screen; its back button closes it.
Rectangle {
    id: page

    objectName: "cookieManagerPage"
    color: Theme.scaffoldBackground

    CookieManagerViewModel {
        id: viewModel
        cookies: Providers.cookies
        onNotice: (message, title, kind) => AppNotificationCenter.show(page, message, title, kind)
        onImportDialogRequested: replacingId => {
            const dialog = importDialogComponent.createObject(page)
            dialog.form.cookies = Providers.cookies
            dialog.form.replacingId = replacingId
            dialog.open()
        }
        onSignOutConfirmationRequested: name => {
            signOutDialog.accountName = name
            signOutDialog._answered = false
            signOutDialog.open()
        }
    }

    Component {
        id: importDialogComponent
        ImportYouTubeAccountDialog {
            onFinished: acceptedForm => {
                viewModel.answerImportDialog(acceptedForm)
                destroy()
            }
        }
    }
    SignOutAccountDialog {
        id: signOutDialog
        onAnswered: confirmed => viewModel.answerSignOut(confirmed)
    }

    AppTopAppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "YouTube accounts"
        showBackButton: true
        color: page.color
        onBackRequested: Providers.router.pop()

        AppButton {
            objectName: "disableAccountButton"
            visible: viewModel.hasActiveAccount
            kind: "text"
            iconName: "pause"
            text: "Disable"
            onClicked: viewModel.disable()
        }
    }

    // The import button floats beside the list where the window leaves it room; elsewhere the
    // list ends above the button, so that it never covers an account's actions, however the list
    // is scrolled.
    readonly property bool _buttonOverList: scroller.width - content.x - content.width < importButton.width + 24 + 8

    Flickable {
        id: scroller
        objectName: "accountsScroll"
        ScrollFollowsFocus.enabled: true
        // Beside the list, the import button floats over its bottom with the navigation bar.
        ScrollFollowsFocus.bottomInset: page._buttonOverList ? 0 : FloatingNavigation.scrollClearance
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: page._buttonOverList ? page.height - importButton.y + 8 : 0
        contentHeight: content.implicitHeight + 18 + (page._buttonOverList ? 0 : FloatingNavigation.scrollClearance)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: Math.min(900, scroller.width - 32)
            x: (scroller.width - width) / 2
            topPadding: 8
            spacing: 16

            // The risk notice.
            Rectangle {
                width: parent.width
                height: riskContent.implicitHeight + 32
                radius: 24
                color: Theme.colors.errorContainer
                Row {
                    id: riskContent
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 14
                    AppIcon {
                        id: riskIcon
                        name: "warning"
                        color: Theme.colors.onErrorContainer
                    }
                    Column {
                        width: riskContent.width - riskIcon.width - riskContent.spacing
                        spacing: 6
                        AppText {
                            width: parent.width
                            english: "Your YouTube account can be restricted or banned"
                            textRole: "titleSmall"
                            baseWeight: Font.Bold
                            color: Theme.colors.onErrorContainer
                            wrapMode: Text.Wrap
                        }
                        AppText {
                            width: parent.width
                            english: "yt-dlp recommends using account cookies only when content truly requires them. Automated downloads can trigger temporary or permanent account restrictions. A separate account is safer, but still not risk-free."
                            color: Theme.colors.onErrorContainer
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            // The safe sign-in flow.
            Rectangle {
                width: parent.width
                height: signInFlow.implicitHeight + 40
                radius: 24
                color: Theme.colors.surfaceContainerLow

                Column {
                    id: signInFlow
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 14
                    AppText {
                        width: parent.width
                        english: "Safe sign-in flow"
                        textRole: "titleMedium"
                        baseWeight: Font.DemiBold
                        color: Theme.colors.onSurface
                    }
                    AppText {
                        width: parent.width
                        english: "Android and Windows isolate browser cookies from other apps, and YouTube OAuth is not supported by yt-dlp. Tavrane therefore never asks for your email or password."
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    AppNumberedStep {
                        width: parent.width
                        number: 1
                        english: "Open a private/incognito browser window and sign in to YouTube."
                    }
                    AppNumberedStep {
                        width: parent.width
                        number: 2
                        english: viewModel.robotsStepText
                    }
                    AppNumberedStep {
                        width: parent.width
                        number: 3
                        english: "Close that private window and import the cookies.txt file here."
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        AppButton {
                            objectName: "openSignInButton"
                            kind: "filled"
                            iconName: "open_in_new"
                            text: "Open YouTube sign-in"
                            onClicked: viewModel.openSignInPage()
                        }
                        AppButton {
                            objectName: "openGuideButton"
                            kind: "outlined"
                            iconName: "menu_book"
                            text: "Official yt-dlp guide"
                            onClicked: viewModel.openGuide()
                        }
                    }
                }
            }

            // The saved accounts.
            Item {
                width: parent.width
                implicitHeight: savedTitle.implicitHeight + 8
                AppText {
                    id: savedTitle
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.bottom: parent.bottom
                    english: "Saved accounts"
                    textRole: "titleMedium"
                    baseWeight: Font.DemiBold
                    color: Theme.colors.onSurface
                }
                AppText {
                    objectName: "accountCount"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.bottom: parent.bottom
                    english: viewModel.count + "/" + viewModel.limit
                    textRole: "labelLarge"
                    color: Theme.colors.onSurfaceVariant
                }
            }
            Repeater {
                model: viewModel.accounts
                // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                // reads of this document's ids are meant.
                // qmllint disable unqualified
                YouTubeAccountCard {
                    // The row of the account list this card shows.
                    required property var model
                    accountId: model.accountId
                    name: model.name
                    refreshed: model.refreshed
                    active: model.active
                    objectName: "accountCard-" + accountId
                    width: content.width
                    onSwitchRequested: viewModel.switchTo(accountId)
                    onRefreshRequested: viewModel.importAccount(accountId)
                    onSignOutRequested: viewModel.signOut(accountId)
                }
                // qmllint enable unqualified
            }
            Rectangle {
                objectName: "noAccountCard"
                visible: viewModel.count === 0
                width: parent.width
                height: noAccount.implicitHeight + 56
                radius: 24
                color: Theme.colors.surfaceContainerHighest

                Column {
                    id: noAccount
                    x: 28
                    y: 28
                    width: parent.width - 56
                    spacing: 10
                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "account_circle"
                        size: 56
                        color: Theme.colors.onSurfaceVariant
                    }
                    AppText {
                        width: parent.width
                        english: "No YouTube account is connected"
                        textRole: "titleMedium"
                        baseWeight: Font.Bold
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        width: parent.width
                        english: "Anonymous downloads remain the default and safest option."
                        color: Theme.colors.onSurfaceVariant
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    AppFab {
        id: importButton
        objectName: "importAccountButton"
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 + FloatingNavigation.scrollClearance
        extended: true
        iconName: "person_add"
        text: viewModel.canImport ? "Import account" : "3 accounts saved"
        enabled: viewModel.canImport
        onClicked: viewModel.importAccount("")
    }

    // Banners of this screen appear over it, above the button.
    AppNotificationHost {
        anchors.fill: parent
        bottomClearance: FloatingNavigation.scrollClearance + 80
    }
}
