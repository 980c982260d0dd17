import QtQuick
import QtQuick.Layouts
import Tavrane.App

// "Inspecting link": modal, not closed by a tap outside; the status text follows the
// inspection. It is shown exactly while the view model says so, and its Cancel closes only it.
AppDialog {
    id: dialog

    property string status: ""
    signal cancelRequested()

    objectName: "inspectionProgressDialog"
    barrierDismissible: false
    width: Math.min(parent ? parent.width - 32 : 428, 428)
    topPadding: 8

    header: ColumnLayout {
        spacing: 12
        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            name: "travel_explore"
            size: 28
            color: Theme.colors.primary
        }
        AppText {
            Layout.alignment: Qt.AlignHCenter
            english: "Inspecting link"
            textRole: "headlineSmall"
        }
    }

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

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "inspectionCancel"
            kind: "text"
            text: "Cancel"
            iconName: "close"
            Layout.rightMargin: 24
            Layout.leftMargin: 24
            Layout.bottomMargin: 20
            onClicked: dialog.cancelRequested()
        }
    }
}
