import QtQuick
import Tavrane.App

// What a location that matches no route shows: the location and a way back home.
Rectangle {
    id: page

    property string location: ""

    color: Theme.scaffoldBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 12

        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            english: "Page not found"
            textRole: "headlineSmall"
        }
        AppText {
            objectName: "notFoundLocation"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.location
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        AppButton {
            anchors.horizontalCenter: parent.horizontalCenter
            kind: "tonal"
            iconName: "home"
            text: "Home"
            onClicked: Providers.router.go("/home")
        }
    }
}
