import QtQuick
import Tavrane.App

// Shown while the reset runs; it cannot be dismissed (a reset that succeeds ends the run).
AppDialog {
    objectName: "resetProgressDialog"
    barrierDismissible: false
    contentItem: Row {
        spacing: 20
        AppProgressIndicator {
            circular: true
            indeterminate: true
            width: 36
            height: 36
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            english: "Resetting app..."
            textRole: "bodyLarge"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
