import QtQuick
import Tavrane.App

// The confirmation before the application's reset: what goes, what stays.
AppDialog {
    id: dialog

    signal confirmed()

    objectName: "resetDialog"
    header: Column {
        topPadding: 24
        spacing: 16
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "warning"
            size: 48
            color: Theme.colors.error
        }
        AppText {
            width: dialog.width
            english: "Reset App?"
            textRole: "headlineSmall"
            horizontalAlignment: Text.AlignHCenter
        }
    }
    contentItem: AppText {
        english: "This will permanently delete:\n\n• All download history\n• All settings and preferences\n• All logs and cache\n• All saved data\n\nDownloaded files will NOT be deleted.\n\nThe app will restart automatically after reset."
        lineHeight: 1.5
        wrapMode: Text.Wrap
        color: Theme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignLeft
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        rightPadding: 16
        leftPadding: 16
        bottomPadding: 16
        AppButton {
            objectName: "confirmResetButton"
            kind: "danger"
            text: "Reset App"
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
        AppButton {
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
    }
}
