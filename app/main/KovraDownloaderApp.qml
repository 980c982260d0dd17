import QtQuick
import Tavrane.App
import QtQuick.Window

// The root component: leads through the start-up phases (the language choice on the first run,
// the check of the built-in download tools, then the main interface) and holds what lives for
// the whole run.
Item {
    id: app

    readonly property alias phase: startup.phase

    AppStartupController {
        id: startup
        providers: Providers
        window: app.Window.window
    }

    Loader {
        id: phaseContent
        objectName: "phaseContent"
        anchors.fill: parent
        active: startup.begun
        sourceComponent: startup.phase === AppStartupController.StartupPhase.language
                         ? languagePhase
                         : startup.phase === AppStartupController.StartupPhase.checking ? checkingPhase : readyPhase
    }

    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
    // reads of this document's ids are meant.
    // qmllint disable unqualified
    Component {
        id: languagePhase
        LanguageSelectionPage {
            isFirstRun: true
            onContinued: startup.continueAfterLanguageSelection()
        }
    }
    // qmllint enable unqualified
    Component {
        id: checkingPhase
        StartupSurface {}
    }
    Component {
        id: readyPhase
        AppRouterView {}
    }

    // The root navigator's banner area: present from the phase "ready" on (the loader's item is the
    // navigator then, which qmllint cannot know).
    readonly property Item _rootContext: startup.phase === AppStartupController.StartupPhase.ready
                                         && phaseContent.item && phaseContent.item.overlayArea // qmllint disable type
                                         ? phaseContent.item.overlayArea : null

    // The tray, close behaviour, restore and the graceful quit (which a relaunch runs too).
    DesktopShell {
        id: shell
        objectName: "windowsShell"
        window: app.Window.window
        providers: Providers
        dialogsAvailable: app._rootContext !== null
        onCloseDialogRequested: closeDialog.made().open()
    }
    // The dialogs are made when first asked for: the first screen does not wait for them.
    OnFirstUse {
        id: closeDialog
        container: app
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        CloseAppDialog {
            trayOffered: shell.trayAvailable
            onDecided: (action, remember) => shell.answerCloseDialog(action, remember)
        }
        // qmllint enable unqualified
    }

    // Banners and dialogs for download, update and sign-in events.
    AppEventBanners {
        id: events
        objectName: "appEventBanners"
        providers: Providers
        window: app.Window.window
        context: app._rootContext
        onSignInDialogRequested: message => {
            const dialog = signInDialog.made()
            dialog.message = message
            dialog.open()
        }
        onInstallConfirmationRequested: running => {
            const dialog = installDialog.made()
            dialog.runningDownloads = running
            dialog.open()
        }
    }
    OnFirstUse {
        id: signInDialog
        container: app
        YouTubeSignInDialog {
            onAnswered: manageAccounts => events.answerSignInDialog(manageAccounts)
        }
    }
    OnFirstUse {
        id: installDialog
        container: app
        UpdateInstallConfirmDialog {
            onAnswered: install => events.answerInstallConfirmation(install)
        }
    }
}
