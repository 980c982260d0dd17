import QtQuick
import Tavrane.App

// The language screen's title bar in the settings: a back button and the screen's title. Kept
// apart from the page so that the shared top app bar can take its place as one piece.
Item {
    id: bar

    property string title: ""

    signal backRequested()

    implicitHeight: 64

    AppIconButton {
        id: back
        text: "Back"
        // The arrow points the way back, which is to the right in right-to-left languages.
        iconName: Localization.isRtl ? "arrow_forward" : "arrow_back"
        iconColor: Theme.colors.onSurface
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        onClicked: bar.backRequested()
    }
    AppBackKeys {
        enabled: bar.visible
        onActivated: bar.backRequested()
    }
    AppText {
        english: bar.title
        textRole: "titleLarge"
        anchors.left: back.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignLeft
    }
}
