import QtQuick
import Tavrane.App

// What the window shows when the application could not open its local data: what failed, the
// reason, where the log file is, and a way to quit. Nothing else can run without those data.
Rectangle {
    id: surface

    property string what: ""
    property string detail: ""
    property string logFilePath: ""

    color: Theme.scaffoldBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 12

        AppIcon {
            name: "error"
            size: 48
            color: Theme.colors.error
            anchors.horizontalCenter: parent.horizontalCenter
        }
        AppText {
            objectName: "failureTitle"
            // `what` is English ("its preference store"), translated on its own.
            text: qsTr("Tavrane could not open %1.").arg(qsTr(surface.what))
            textRole: "titleLarge"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
        }
        AppText {
            // The failure as the system reported it, shown as it is.
            text: surface.detail
            visible: surface.detail !== ""
            color: Theme.colors.onSurfaceVariant
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
        }
        AppText {
            objectName: "logFileLine"
            text: surface.logFilePath !== "" ? qsTr("The log file is at %1").arg(surface.logFilePath)
                                              : qsTr("No log file could be written.")
            color: Theme.colors.onSurfaceVariant
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
        }
        Item { width: 1; height: 8 }
        AppButton {
            objectName: "quitButton"
            text: "Quit"
            anchors.horizontalCenter: parent.horizontalCenter
            focus: true
            onClicked: Qt.exit(1)
        }
    }
}
