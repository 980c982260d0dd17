import QtQuick
import Tavrane.App

// What the window shows while the application starts: the logo tile and a loading line.
Rectangle {
    color: Theme.scaffoldBackground
    Behavior on color { ColorAnimation { duration: Theme.themeAnimationDuration; easing.type: Easing.OutCubic } }

    Column {
        anchors.centerIn: parent
        spacing: 20

        AppBrandMark {
            size: 88
            anchors.horizontalCenter: parent.horizontalCenter
        }
        AppText {
            english: "Loading…"
            textRole: "titleMedium"
            color: Theme.colors.onSurfaceVariant
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
