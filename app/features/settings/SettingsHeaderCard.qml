import QtQuick
import Tavrane.App

// The greeting card at the top of the settings screen.
Rectangle {
    objectName: "settingsHeader"
    height: headerContent.implicitHeight + 40
    radius: 28
    color: Theme.colors.primaryContainer
    Row {
        id: headerContent
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 20
        spacing: 16
        AppBrandMark {
            size: 48
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            width: parent.width - 64
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            AppText {
                width: parent.width
                english: "Download your way"
                textRole: "titleLarge"
                baseWeight: Font.ExtraBold
                color: Theme.colors.onPrimaryContainer
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            AppText {
                width: parent.width
                english: "Core choices first; tools, diagnostics, and backups stay close when you need them."
                color: Theme.colors.onPrimaryContainer
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
    }
}
