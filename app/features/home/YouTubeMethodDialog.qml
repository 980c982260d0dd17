import QtQuick
import QtQuick.Layouts
import Tavrane.App

// "Choose YouTube method": answers 0 ("Use yt-dlp"), 1 ("Use new method") or -1 (Cancel, or
// dismissed). Where the three buttons fit side by side within the dialog they form its action row,
// Cancel first; where they do not (a narrow window, long words, large text) the two choices stand
// stacked under the text, the new method first, with Cancel centred below.
AppDialog {
    id: dialog

    property bool _answered: false
    // The action row side by side: its buttons, the gaps between them and its margins.
    readonly property real _rowWidth: rowCancel.implicitWidth + rowYtDlp.implicitWidth + rowNew.implicitWidth
                                      + 2 * actionRow.spacing + actionRow.anchors.leftMargin
                                      + actionRow.anchors.rightMargin
    readonly property bool _stacked: _rowWidth > width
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
    // The dialog widens for its action row where that lets the row fit; else the buttons stack
    // at the text's width.
    actionsWidth: _rowWidth <= widest ? _rowWidth : 0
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
            english: "Choose YouTube method"
            textRole: "headlineSmall"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
        }
    }

    contentItem: ColumnLayout {
        spacing: 12
        AppText {
            english: "Use the familiar yt-dlp method, or try the new direct method. You can choose again for every YouTube link."
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            // Lines of a comfortable length make the dialog's width; a dialog widened for its
            // actions widens them too.
            Layout.fillWidth: true
            Layout.preferredWidth: 460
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
            objectName: "methodCancelStacked"
            kind: "text"
            text: "Cancel"
            Layout.alignment: Qt.AlignHCenter
            onClicked: dialog._finish(-1)
        }
    }

    // The row at the top of the footer, the room below it the dialog's bottom margin: every
    // button of the row on one line.
    footer: Item {
        visible: !dialog._stacked
        implicitHeight: actionRow.implicitHeight + 20
        RowLayout {
            id: actionRow
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            spacing: 8
            Item { Layout.fillWidth: true }
            AppButton {
                id: rowCancel
                objectName: "methodCancel"
                kind: "text"
                text: "Cancel"
                onClicked: dialog._finish(-1)
            }
            AppButton {
                id: rowYtDlp
                objectName: "methodYtDlp"
                kind: "outlined"
                text: "Use yt-dlp"
                iconName: "terminal"
                onClicked: dialog._finish(0)
            }
            AppButton {
                id: rowNew
                objectName: "methodNew"
                text: "Use new method"
                iconName: "auto_awesome"
                onClicked: dialog._finish(1)
            }
        }
    }
}
