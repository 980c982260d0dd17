import QtQuick
import Tavrane.App

// The home screen at /home (it reads the location's query, such as "?recent=12", from the
// router); its content comes with the screen itself.
Rectangle {
    color: Theme.scaffoldBackground

    AppText {
        anchors.left: parent.left
        anchors.leftMargin: 24
        y: 22
        english: "New download"
        textRole: "titleLarge"
        baseWeight: Font.DemiBold
    }
}
