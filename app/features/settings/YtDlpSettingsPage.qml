import QtQuick
import Tavrane.App

// The yt-dlp settings screen, pushed above the main scaffold at /ytdlp-settings; its back button
// closes it. Its content comes with the screen itself.
Rectangle {
    color: Theme.scaffoldBackground

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 8
        y: 10
        spacing: 8

        AppIconButton {
            objectName: "backButton"
            iconName: Localization.isRtl ? "arrow_forward" : "arrow_back"
            text: "Back"
            onClicked: Providers.router.pop()
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            english: "yt-dlp Settings"
            textRole: "titleLarge"
            baseWeight: Font.DemiBold
        }
    }
}
