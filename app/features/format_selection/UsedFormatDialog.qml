import QtQuick
import QtQuick.Layouts
import Tavrane.App

// "This quality was downloaded before": answers true ("Download another copy") or false (Cancel,
// or dismissed).
AppDialog {
    id: dialog

    property bool _answered: false
    signal answered(bool downloadAnotherCopy)

    function ask() {
        _answered = false
        open()
    }
    function _finish(answer) {
        _answered = true
        close()
        answered(answer)
    }

    objectName: "usedFormatDialog"
    width: Math.min(parent ? parent.width - 32 : 480, 480)
    topPadding: 8
    onClosed: if (!_answered) { _answered = true; answered(false) }

    header: ColumnLayout {
        spacing: 12
        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            name: "download_done"
            size: 28
            color: Theme.colors.primary
        }
        AppText {
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            english: "This quality was downloaded before"
            textRole: "headlineSmall"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
    contentItem: AppText {
        english: "History shows an existing download that used this stream. You can continue; Tavrane will create a clearly named copy and will not overwrite the earlier file."
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "usedFormatCancel"
            kind: "text"
            text: "Cancel"
            Layout.bottomMargin: 20
            onClicked: dialog._finish(false)
        }
        AppButton {
            objectName: "usedFormatConfirm"
            text: "Download another copy"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            onClicked: dialog._finish(true)
        }
    }
}
