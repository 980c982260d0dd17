import QtQuick
import Tavrane.App
import QtQuick.Window

// The application window: frameless with a transparent background; our own frame draws its
// shape and title bar, and the interface below it is scaled by the interface-scale setting and
// mirrored for right-to-left languages.
Window {
    id: window

    title: "Tavrane"
    width: 1120
    height: 760
    minimumWidth: 360
    minimumHeight: 600
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "transparent"

    VelkWindowFrame {
        objectName: "windowFrame"
        anchors.fill: parent

        InterfaceScaledViewport {
            objectName: "interfaceViewport"
            anchors.fill: parent
            interfaceScale: Theme.interfaceScale
            LayoutMirroring.enabled: Localization.isRtl
            LayoutMirroring.childrenInherit: true

            StartupSurface {
                anchors.fill: parent
            }
        }
    }

    // The relaunch after an application reset ends this run through here.
    DesktopQuitRoutine {
        window: window
        providers: Providers
    }
}
