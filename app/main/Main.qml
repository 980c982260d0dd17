import QtQuick
import Tavrane.App

Window {
    id: window
    title: "Tavrane"
    width: 1120
    height: 760
    minimumWidth: 360
    minimumHeight: 600
    visible: true

    // The relaunch after an application reset ends this run through here.
    DesktopQuitRoutine {
        window: window
    }
}
