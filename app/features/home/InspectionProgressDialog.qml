import QtQuick
import QtQuick.Layouts
import Tavrane.App

// "Inspecting link": modal, not closed by a tap outside; the status text follows the
// inspection. It is shown exactly while the view model says so; its Cancel, and Escape, cancel
// the inspection.
AppDialog {
    id: dialog

    property string status: ""
    signal cancelRequested()

    objectName: "inspectionProgressDialog"
    barrierDismissible: false
    onRejected: cancelRequested()
    width: Math.min(parent ? parent.width - 32 : 428, 428)
    topPadding: 8

    heading: "Inspecting link"
    headingIconName: "travel_explore"
    headingIconSize: 28
    headingIconColor: Theme.colors.primary

    contentItem: ColumnLayout {
        spacing: 16
        AppProgressIndicator {
            indeterminate: true
            Layout.fillWidth: true
            Layout.maximumWidth: 380
            Layout.alignment: Qt.AlignHCenter
        }
        AppText {
            objectName: "inspectionStatus"
            english: dialog.status
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.colors.onSurfaceVariant
            Layout.fillWidth: true
            Layout.maximumWidth: 380
            Layout.alignment: Qt.AlignHCenter
        }
    }

    footer: AppDialogFooter {
        AppButton {
            objectName: "inspectionCancel"
            kind: "text"
            text: "Cancel"
            iconName: "close"
            onClicked: dialog.cancelRequested()
        }
    }
}
