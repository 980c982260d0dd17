import QtQuick
import Tavrane.App

// The appearance screen, opened from the settings; its content comes with the screen itself.
Rectangle {
    color: Theme.scaffoldBackground

    AppTopAppBar {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Appearance"
        showBackButton: true
        onBackRequested: Providers.router.pop()
    }
}
