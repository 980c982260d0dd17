import QtQuick
import Tavrane.App

// What the window shows while the built-in download tools are checked: the brand mark, a
// spinning indicator and what is going on. It has no controls.
Rectangle {
    color: Theme.scaffoldBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)

        AppBrandMark {
            size: 88
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Item { width: 1; height: 28 }
        AppProgressIndicator {
            objectName: "startupProgress"
            circular: true
            indeterminate: true
            width: 42
            height: 42
            strokeWidth: 4
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Item { width: 1; height: 16 }
        AppText {
            english: "Preparing built-in download tools…"
            textRole: "titleMedium"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
