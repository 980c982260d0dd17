import QtQuick
import Tavrane.App

// The downloads library at /downloads; its content comes with the library itself.
Rectangle {
    color: Theme.scaffoldBackground

    AppText {
        anchors.left: parent.left
        anchors.leftMargin: 24
        y: 22
        english: "Downloads"
        textRole: "titleLarge"
        baseWeight: Font.DemiBold
    }
}
