import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// Shown while the reset runs; it cannot be dismissed, not even by Escape (a reset that succeeds
// ends the run, one that fails closes it).
AppDialog {
    objectName: "resetProgressDialog"
    barrierDismissible: false
    closePolicy: T.Popup.NoAutoClose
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
