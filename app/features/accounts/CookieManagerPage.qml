import QtQuick
import Tavrane.App

// The YouTube accounts screen, opened from the settings and the sign-in dialog; its content comes with the screen itself.
Rectangle {
    color: Theme.scaffoldBackground

    AppTopAppBar {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "YouTube accounts"
        showBackButton: true
        onBackRequested: Providers.router.pop()
    }
}
