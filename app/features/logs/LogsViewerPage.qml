import QtQuick
import Tavrane.App

// The log viewer, opened from the settings; its content comes with the screen itself.
Rectangle {
    color: Theme.scaffoldBackground

    AppTopAppBar {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Application logs"
        showBackButton: true
        onBackRequested: Providers.router.pop()
    }
}
