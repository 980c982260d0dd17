import QtQuick
import QtQuick.Layouts
import Tavrane.App

// "Choose YouTube method": answers 0 ("Use yt-dlp"), 1 ("Use new method") or -1 (Cancel, or
// dismissed). Narrower than 520 the two choices stand stacked under the text, the new method
// first, with Cancel centred below; otherwise they form the action row after Cancel.
AppDialog {
    id: dialog

    property bool _answered: false
    readonly property bool _stacked: (parent ? parent.width : 1000) < 520
    signal answered(int choice)

    function ask() {
        _answered = false
        open()
    }
    function _finish(choice) {
        _answered = true
        close()
        answered(choice)
    }

    objectName: "youTubeMethodDialog"
    width: Math.min(parent ? parent.width - 32 : 508, 508)
    topPadding: 8
    onClosed: if (!_answered) { _answered = true; answered(-1) }

    header: ColumnLayout {
        spacing: 12
        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            name: "swap_horiz"
            size: 28
            color: Theme.colors.primary
        }
        AppText {
            Layout.alignment: Qt.AlignHCenter
            english: "Choose YouTube method"
            textRole: "headlineSmall"
        }
    }

    contentItem: ColumnLayout {
        spacing: 12
        AppText {
            english: "Use the familiar yt-dlp method, or try the new direct method. You can choose again for every YouTube link."
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            Layout.maximumWidth: 460
        }
        AppButton {
            visible: dialog._stacked
            objectName: "methodNewStacked"
            implicitHeight: Math.max(48, implicitContentHeight + 20) + (Theme.largerTouchTargets ? 4 : 0)
            text: "Use new method"
            iconName: "auto_awesome"
            Layout.fillWidth: true
            onClicked: dialog._finish(1)
        }
        AppButton {
            visible: dialog._stacked
            objectName: "methodYtDlpStacked"
            implicitHeight: Math.max(48, implicitContentHeight + 20) + (Theme.largerTouchTargets ? 4 : 0)
            kind: "outlined"
            text: "Use yt-dlp"
            iconName: "terminal"
            Layout.fillWidth: true
            onClicked: dialog._finish(0)
        }
        AppButton {
            visible: dialog._stacked
            kind: "text"
            text: "Cancel"
            Layout.alignment: Qt.AlignHCenter
            onClicked: dialog._finish(-1)
        }
    }

    footer: RowLayout {
        visible: !dialog._stacked
        spacing: 8
        Item { Layout.fillWidth: true; Layout.leftMargin: 24 }
        AppButton {
            objectName: "methodCancel"
            kind: "text"
            text: "Cancel"
            onClicked: dialog._finish(-1)
        }
        AppButton {
            objectName: "methodYtDlp"
            kind: "outlined"
            text: "Use yt-dlp"
            iconName: "terminal"
            onClicked: dialog._finish(0)
        }
        AppButton {
            objectName: "methodNew"
            text: "Use new method"
            iconName: "auto_awesome"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            onClicked: dialog._finish(1)
        }
    }
}
