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
        objectName: "phaseContent"
        anchors.fill: parent
        sourceComponent: startup.phase === AppStartupController.StartupPhase.language
                         ? languagePhase
                         : startup.phase === AppStartupController.StartupPhase.checking ? checkingPhase : readyPhase
    }

    Component {
        id: languagePhase
        LanguageSelectionPage {
            isFirstRun: true
            onContinued: startup.continueAfterLanguageSelection()
        }
    }
    Component {
        id: checkingPhase
        StartupSurface {}
    }
    Component {
        id: readyPhase
        AppRouterView {}
    }

    // The relaunch after an application reset ends this run through here.
    DesktopQuitRoutine {
        window: app.Window.window
        providers: Providers
    }
}
