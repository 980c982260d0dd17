import QtQuick
import Tavrane.App

// The settings screen at /settings; its sections come with the screen itself.
Rectangle {
    color: Theme.scaffoldBackground

    AppText {
        anchors.left: parent.left
        anchors.leftMargin: 24
        y: 22
        english: "Settings"
        textRole: "titleLarge"
        baseWeight: Font.DemiBold
    }
}
