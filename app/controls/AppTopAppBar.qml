import QtQuick
import Tavrane.App

// The bar at the top of a page: an optional back button ("Back"), the page's title (English, at
// the start, never centred) and the page's actions at the end (the items placed inside the bar,
// usually AppIconButtons). Flat, on the surface colour. A title too long for its room wraps
// between its words and the bar grows for it.
Rectangle {
    id: bar

    property string title: ""
    property bool showBackButton: false
    default property alias actions: actionRow.data
    signal backRequested()

    implicitWidth: 360
    implicitHeight: Math.max(64, titleText.implicitHeight + 16)
    color: Theme.colors.surface

    AppIconButton {
        id: back
        objectName: "backButton"
        visible: bar.showBackButton
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        // The arrow points to where the reader came from, which is the right in right-to-left.
        iconName: back.mirrored ? "arrow_forward" : "arrow_back"
        iconColor: Theme.colors.onSurface
        text: "Back"
        onClicked: bar.backRequested()
    }
    AppBackKeys {
        enabled: bar.showBackButton && bar.visible
        onActivated: bar.backRequested()
    }
    AppText {
        id: titleText
        anchors.left: bar.showBackButton ? back.right : parent.left
        anchors.leftMargin: bar.showBackButton ? 4 : 16
        anchors.right: actionRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        english: bar.title
        textRole: "titleLarge"
        baseWeight: Font.DemiBold
        font.letterSpacing: -0.3
        color: Theme.colors.onSurface
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }
}
