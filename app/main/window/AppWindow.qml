import QtQuick
import Tavrane.App
import QtQuick.Window

// The application window: frameless with a transparent background; our own frame draws its
// shape and title bar, and the interface below it is scaled by the interface-scale setting and
// mirrored for right-to-left languages. The entry routine prepares and shows it, then either
// starts the interface in it or reports the local data that could not be opened.
Window {
    id: window

    // Set by the entry routine once the local data are open.
    property bool interfaceStarted: false
    // Set by the entry routine when opening the local data failed.
    property string failedWhat: ""
    property string failureDetail: ""
    property string logFilePath: ""

    title: AppWindowDefaults.title
    // Set on the window, not on the interface item: dialogs, sheets and menus open in the
    // window's overlay beside the interface and lay out right to left only through the window.
    // The title bar keeps its own left-to-right order.
    LayoutMirroring.enabled: Localization.isRtl
    LayoutMirroring.childrenInherit: true
    width: AppWindowDefaults.startWidth
    height: AppWindowDefaults.startHeight
    minimumWidth: AppWindowDefaults.minimumWidth
    minimumHeight: AppWindowDefaults.minimumHeight
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "transparent"

    // The interface's root component; the entry routine has it compiled ahead (see AppEntryPoint).
    readonly property url interfaceSource: Qt.resolvedUrl("../KovraDownloaderApp.qml")
    // The page a returning user's interface opens on, which the router makes by its type name:
    // compiled ahead after the root component.
    readonly property url homePageSource: Qt.resolvedUrl("../../features/home/HomePage.qml")

    // The part of the window the interface fills, which sheets keep within.
    readonly property rect popupArea: frame.interfaceArea

    VelkWindowFrame {
        id: frame
        objectName: "windowFrame"
        anchors.fill: parent

        InterfaceScaledViewport {
            objectName: "interfaceViewport"
            anchors.fill: parent
            interfaceScale: Theme.interfaceScale

            // Named by its file, so that the window's own first frame waits for none of the
            // interface's components; an inactive loader neither compiles nor makes its source.
            Loader {
                objectName: "interfaceLoader"
                anchors.fill: parent
                active: window.interfaceStarted
                source: window.interfaceSource
            }
            // Also named by its file: the window's first frame does not wait for the controls it
            // uses, which the interface needs anyway and which are compiled ahead with it.
            Loader {
                anchors.fill: parent
                active: window.failedWhat !== ""
                source: Qt.resolvedUrl("../startup/StartupFailureSurface.qml")
                onLoaded: {
                    item.what = Qt.binding(() => window.failedWhat);
                    item.detail = Qt.binding(() => window.failureDetail);
                    item.logFilePath = Qt.binding(() => window.logFilePath);
                }
            }
        }
    }
}
