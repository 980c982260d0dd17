import QtQuick
import Tavrane.App

// The recent links at /history; their content comes with the screen itself.
Rectangle {
    color: Theme.scaffoldBackground

    AppText {
        anchors.left: parent.left
        anchors.leftMargin: 24
        y: 22
        english: "History"
        textRole: "titleLarge"
        baseWeight: Font.DemiBold
    }
}
